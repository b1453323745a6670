// The shared vendor file that installations exchange their catalogs with: one
// line per application, "Name;Version;Filename;Filesize;Vendor", no header,
// no quoting, lines ending with CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/FileException.h"

namespace trevlo {

inline constexpr const char* kVendorFileName = "TrevloInventoryVendors.csv";

struct CVendorFileLine {
  std::string name;
  std::string version;
  std::string fileName;
  long fileSize = 0;
  std::string vendor;
};

// The line with its "\n".
std::string FormatVendorFileLine(const CVendorFileLine& line);

// Splits a line at its first four ";"; the vendor runs to a further ";" or
// the end. The size is read in base 10 up to its first other character (an
// empty field gives 0). False when the line has fewer than four ";".
bool ParseVendorFileLine(std::string_view text, CVendorFileLine& line);

// The lines of a vendor file, as UTF-8: a file that is not valid UTF-8 came
// from Windows and is read as Windows-1252; a leading byte order mark is
// dropped. False (error filled) when the file cannot be opened; a read error
// raises CFileException.
bool ReadVendorFile(const std::string& path, std::vector<std::string>& lines, CFileException* error = nullptr);

}  // namespace trevlo
