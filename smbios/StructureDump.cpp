#include "StructureDump.h"

#include "platform/TextUtil.h"
#include "smbios/CodeTable.h"
#include "smbios/StructureLayouts.h"

namespace trevlo {

namespace {

constexpr CCodeName kStructureTypes[] = {
    {0, "BIOS Information"},
    {1, "System Information"},
    {2, "Baseboard Information"},
    {3, "System Enclosure"},
    {4, "Processor Information"},
    {5, "Memory Controller Information"},
    {6, "Memory Module Information"},
    {7, "Cache Information"},
    {8, "Port Connector Information"},
    {9, "System Slots"},
    {10, "On Board Devices Information"},
    {11, "OEM Strings"},
    {12, "System Configuration Options"},
    {13, "BIOS Language Information"},
    {14, "Group Associations"},
    {15, "System Event Log"},
    {16, "Physical Memory Array"},
    {17, "Memory Device"},
    {18, "Memory Error Information"},
    {19, "Memory Array Mapped Address"},
    {20, "Memory Device Mapped Address"},
    {21, "Built-in Pointing Device"},
    {22, "Portable Battery"},
    {23, "System Reset"},
    {24, "Hardware Security"},
    {25, "System Power Controls"},
    {26, "Voltage Probe"},
    {27, "Cooling Device"},
    {28, "Temperature Probe"},
    {29, "Electrical Current Probe"},
    {30, "Out-of-Band Remote Access"},
    {37, "Memory Channel"},
    {127, "End-of-Table"},
    {128, "OEM Defined Structure"},
    {129, "OEM Defined Structure"},
    {130, "OEM Defined Structure"},
    {131, "OEM Defined Structure"},
};

// The header column of a structure without a layout.
constexpr int kPlainWidth = 17;

}  // namespace

std::string StructureTypeName(int code) {
  return CodeName(kStructureTypes, static_cast<uint32_t>(code), "Unknown Type Structure (%d)");
}

std::string DumpStructure(const CDmiReader& reader, int code, const uint8_t* structure) {
  CDumpWriter writer(reader, structure);
  const CLayout* layout = FindLayout(code);
  writer.Header(layout ? layout->width : kPlainWidth);
  if (layout) layout->dump(writer);
  return std::move(writer.Text());
}

}  // namespace trevlo
