// The version resource of a Windows program file (PE format, 32 or 64 bits),
// read from the file itself, so any program file can be read on any system:
// its string values in the first translation, and its fixed file version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ByteSource.h"

namespace trevlo {

// The standard fixed file information block, in its order.
struct CFixedFileInfo {
  uint32_t signature = 0;  // 0xFEEF04BD
  uint32_t structVersion = 0;
  uint32_t fileVersionMS = 0;
  uint32_t fileVersionLS = 0;
  uint32_t productVersionMS = 0;
  uint32_t productVersionLS = 0;
  uint32_t fileFlagsMask = 0;
  uint32_t fileFlags = 0;
  uint32_t fileOS = 0;
  uint32_t fileType = 0;
  uint32_t fileSubtype = 0;
  uint32_t fileDateMS = 0;
  uint32_t fileDateLS = 0;
};

class CFileVersionInfo {
 public:
  // Loads the file's version resource; false when the file has none, is no
  // program file, cannot be read, or has no translation. A resource held
  // before is released first.
  bool LoadFile(const std::string& path);
  // The same over the bytes of an image already open (LoadFile opens the file).
  bool Load(const IByteSource& image);
  // The value of a string (UTF-8) under translation, or under the first
  // translation when it is 0; empty when nothing is loaded or it is absent.
  std::string StringValue(const std::string& name, uint32_t translation = 0) const;
  bool FixedInfo(CFixedFileInfo& out) const;
  // "%u,%u,%u,%u" of the fixed file version; empty without a fixed block.
  std::string FixedVersion() const;
  // The first translation: language in the high 16 bits, code page in the low.
  uint32_t Translation() const { return m_translation; }
  bool IsLoaded() const { return !m_resource.empty(); }
  void Release();

 private:
  std::vector<uint8_t> m_resource;  // the whole version resource
  uint32_t m_translation = 0;
};

// The version text of a found file: CompanyName, ProductName,
// FileDescription and FileVersion of the first translation joined by ";",
// with double quotes, line feeds and carriage returns made blanks; "N/A" when
// the file has no version resource or no translation.
std::string FileVersionText(const std::string& path);

}  // namespace trevlo
