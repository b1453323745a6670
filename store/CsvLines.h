// The lines of the CSV store: one formatter and one parser per record type.
// Fields are separated by ";" with no quoting; the last field of a line is
// the whole rest of the line. Lines are formatted with their "\n"; parsers
// take a line without its line end and return false when it lacks a
// required separator. Parsers assign texts unchanged (they come from the
// store's own files) and leave the MachineID to the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/AccessLog.h"
#include "store/Computer.h"

namespace trevlo {

// Lenient base-10 conversion: leading blanks, an optional sign, then digits
// up to the first other character; no digits give 0. Out-of-range values
// saturate.
int32_t CsvToInt32(std::string_view field);
// As CsvToInt32, but a negative value or one above 2^31 wraps or saturates
// into the unsigned range as an unsigned conversion does.
uint32_t CsvToUInt32(std::string_view field);

// A value as a field of a line, the one rule of every line writer: readers
// end a line at a line feed and a field at ";", so a line feed or carriage
// return becomes a blank, and a ";" becomes "," except in the last field of
// a line, which readers take as the whole rest of the line.
std::string CsvField(std::string_view value);
std::string CsvLastField(std::string_view value);

std::string FormatLine(const CComputer& computer);  // the Hardware line
std::string FormatLine(const std::string& machineID, const CLogicalDrive& drive);
std::string FormatLine(const std::string& machineID, const CAppResult& result);
std::string FormatLine(const std::string& machineID, const CGraphicAdapter& adapter);
std::string FormatLine(const std::string& machineID, const CPrinterEntry& printer);
std::string FormatLine(const std::string& machineID, const CNetworkAdapter& adapter);
std::string FormatLine(const std::string& machineID, const CBiosData& bios);
std::string FormatLine(const CAccessLog& entry);

bool ParseLine(std::string_view line, CComputer& computer);  // Hardware fields only
bool ParseLine(std::string_view line, CLogicalDrive& drive);
bool ParseLine(std::string_view line, CAppResult& result);
bool ParseLine(std::string_view line, CGraphicAdapter& adapter);
bool ParseLine(std::string_view line, CPrinterEntry& printer);
bool ParseLine(std::string_view line, CNetworkAdapter& adapter);
bool ParseLine(std::string_view line, CBiosData& bios);
bool ParseLine(std::string_view line, CAccessLog& entry);

}  // namespace trevlo
