// The structure dump: a title per type code and a block of field lines per
// structure, as the dump tool prints them.
#pragma once

#include <cstdint>
#include <string>

#include "smbios/DmiReader.h"

namespace trevlo {

// The title of a type code of CDmiReader::NextStructure.
std::string StructureTypeName(int code);

// The block of one structure: three header lines, then the fields of its type.
std::string DumpStructure(const CDmiReader& reader, int code, const uint8_t* structure);

}  // namespace trevlo
