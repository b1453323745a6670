/*
 * Finds the version resource of a program file and answers questions from a copy of it in memory.
 * Loading copies the resource out and notes its first translation, so the file is not needed
 * afterwards. String and fixed values are looked up by path in that copy at each call; without a
 * successful load they come back empty or false. FileVersionText runs the whole course for one
 * file and turns a failure into a fixed text.
 */
#include "FileVersionInfo.h"

#include <exception>
#include <iterator>

#include "PeImage.h"
#include "TextUtil.h"
#include "VersionResource.h"

namespace trevlo {

namespace {

constexpr size_t kFixedInfoSize = 13 * 4;

// Does not check the length; callers make sure that four bytes are there from at onwards.
uint32_t Le32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

bool CFileVersionInfo::LoadFile(const std::string& path) {
  Release();
  CFileByteSource file;
  return file.Open(path) && Load(file);
}

bool CFileVersionInfo::Load(const IByteSource& image) {
  // Released first, so a load that fails leaves nothing loaded instead of the previous file's
  // values.
  Release();
  std::vector<uint8_t> resource;
  if (!ReadVersionResource(image, resource)) return false;
  const auto translations = QueryVersionValue(resource, "\\VarFileInfo\\Translation");
  if (!translations || translations->bytes.size() < 4) return false;
  // Stored as language in the low half and code page in the high half; kept
  // the other way round, as the path segment of the string tables reads.
  const uint32_t stored = Le32(translations->bytes, 0);
  // Bytes 09 04 B0 04 are read as 0x04B00409 and become 0x040904B0, which StringValue prints as
  // the segment "040904b0".
  m_translation = stored << 16 | stored >> 16;
  m_resource = std::move(resource);
  return true;
}

std::string CFileVersionInfo::StringValue(const std::string& name, uint32_t translation) const {
  if (!IsLoaded()) return {};
  const std::string path =
      Format("\\StringFileInfo\\%08x\\%s", translation != 0 ? translation : m_translation, name.c_str());
  const auto value = QueryVersionValue(m_resource, path);
  return value ? VersionValueText(*value) : std::string();
}

bool CFileVersionInfo::FixedInfo(CFixedFileInfo& out) const {
  if (!IsLoaded()) return false;
  const auto value = QueryVersionValue(m_resource, "\\");
  if (!value || value->bytes.size() < kFixedInfoSize) return false;
  // The order must match the block: field i is read from byte i * 4.
  uint32_t* fields[] = {&out.signature,        &out.structVersion,    &out.fileVersionMS, &out.fileVersionLS,
                        &out.productVersionMS, &out.productVersionLS, &out.fileFlagsMask, &out.fileFlags,
                        &out.fileOS,           &out.fileType,         &out.fileSubtype,   &out.fileDateMS,
                        &out.fileDateLS};
  for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = Le32(value->bytes, i * 4);
  return true;
}

std::string CFileVersionInfo::FixedVersion() const {
  CFixedFileInfo info;
  if (!FixedInfo(info)) return {};
  return Format("%u,%u,%u,%u", info.fileVersionMS >> 16, info.fileVersionMS & 0xFFFF,
                info.fileVersionLS >> 16, info.fileVersionLS & 0xFFFF);
}

void CFileVersionInfo::Release() {
  m_resource.clear();
  m_resource.shrink_to_fit();
  m_translation = 0;
}

std::string FileVersionText(const std::string& path) {
  try {
    CFileVersionInfo info;
    if (!info.LoadFile(path)) return "N/A";
    // An absent string leaves its place empty but keeps the semicolon, so the others do not move
    // up.
    std::string text = info.StringValue("CompanyName") + ";" + info.StringValue("ProductName") + ";" +
                       info.StringValue("FileDescription") + ";" + info.StringValue("FileVersion");
    for (char& c : text)
      if (c == '"' || c == '\n' || c == '\r') c = ' ';
    return text;
  } catch (const std::exception&) {
    return "N/A";  // no memory for the copy
  }
}

}  // namespace trevlo
