// The layout of each structure type the dump knows: the width of its header
// column and the writer of its field lines.
#pragma once

#include "smbios/DumpWriter.h"

namespace trevlo {

struct CLayout {
  int code;
  int width;
  void (*dump)(CDumpWriter& writer);
};

// Null for a code without a layout.
const CLayout* FindLayout(int code);

}  // namespace trevlo
