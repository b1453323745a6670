// Feeds arbitrary bytes to the version resource reader twice: as a program
// file (PE headers, sections, resource directory, then the resource) and as
// a version resource itself. Besides not crashing or reading outside the
// input, what it reads must hold together: values are valid UTF-8, each one
// lies inside the input, and a fixed version exists exactly when the fixed
// block does.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/ByteSource.h"
#include "platform/FileVersionInfo.h"
#include "platform/TextEncoding.h"
#include "platform/TextUtil.h"
#include "platform/VersionResource.h"

namespace {

using namespace trevlo;

const char* const kNames[] = {"CompanyName", "ProductName", "FileDescription", "FileVersion", "", "x"};

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckImage(std::span<const uint8_t> bytes) {
  CFileVersionInfo info;
  const bool loaded = info.Load(CMemoryByteSource(bytes));
  Require(loaded == info.IsLoaded());
  for (const char* name : kNames) {
    const std::string value = info.StringValue(name);
    Require(IsValidUtf8(value));
    Require(loaded || value.empty());
    Require(IsValidUtf8(info.StringValue(name, 0x040904B0)));
  }
  CFixedFileInfo fixed;
  Require(info.FixedInfo(fixed) == !info.FixedVersion().empty());
  Require(loaded || info.FixedVersion().empty());
  info.Release();
  Require(!info.IsLoaded() && info.StringValue("CompanyName").empty());
}

bool Inside(std::span<const uint8_t> part, std::span<const uint8_t> whole) {
  return part.empty() ||
         (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void CheckValue(std::span<const uint8_t> bytes, const std::string& path) {
  const auto value = QueryVersionValue(bytes, path);
  if (!value) return;
  Require(Inside(value->bytes, bytes));
  Require(IsValidUtf8(VersionValueText(*value)));
}

void CheckResource(std::span<const uint8_t> bytes) {
  for (const char* path : {"\\", "", "\\StringFileInfo", "\\VarFileInfo", "\\\\VarFileInfo\\\\Translation\\"})
    CheckValue(bytes, path);
  const auto translations = QueryVersionValue(bytes, "\\VarFileInfo\\Translation");
  if (!translations || translations->bytes.size() < 4) return;
  const auto& t = translations->bytes;
  const std::string table = Format("\\StringFileInfo\\%02x%02x%02x%02x\\", t[1], t[0], t[3], t[2]);
  for (const char* name : kNames) CheckValue(bytes, table + name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  CheckImage(bytes);
  CheckResource(bytes);
  return 0;
}
