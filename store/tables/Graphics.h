// Graphics: one row per display adapter of a computer.
#pragma once

#include <cstdint>
#include <string>

#include "store/TableDescription.h"

namespace trevlo {

struct CGraphicAdapter {
  std::string AdapterDesc;
  std::string Chipset;
  std::string Memory;  // "%lu MB" or "N/A"
  std::string Resolution;

  // memoryMB -1 means the size is not known.
  void Set(std::string adapterDesc, std::string chipset, int32_t memoryMB, std::string resolution);
};

inline const CTableOf<CGraphicAdapter>& GraphicsTable() {
  using enum ColumnType;
  static const CTableOf<CGraphicAdapter> table{{
      .name = "Graphics",
      .columns =
          {
              Unmapped("MachineID", Text, kDeviceKey).NotNull(),
              Mapped<&CGraphicAdapter::AdapterDesc>("AdapterDesc", Text),
              Mapped<&CGraphicAdapter::Chipset>("Chipset", Text),
              Mapped<&CGraphicAdapter::Memory>("Memory", Text),
              Mapped<&CGraphicAdapter::Resolution>("Resolution", Text),
          },
      // Lines of older writers end with the memory.
      .line = {{}, 3, CLineRule::Short::Untouched},
      .indexes = {{"GraphicsMachine", {"MachineID"}}},
  }};
  return table;
}

}  // namespace trevlo
