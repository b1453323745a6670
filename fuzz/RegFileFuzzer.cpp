// Feeds arbitrary bytes to the .reg parser and to the text encodings it uses.
// Besides not crashing, what parses must hold together: every listed sub-key
// opens by its name in any case, and every name and text read is valid UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextEncoding.h"
#include "platform/TextUtil.h"
#include "platform/testing/RegFileRegistry.h"

namespace {

using namespace trevlo;

constexpr size_t kMaxKeys = 2000;
constexpr RegistryRoot kRoots[] = {
    RegistryRoot::LocalMachine, RegistryRoot::CurrentUser,   RegistryRoot::ClassesRoot,
    RegistryRoot::Users,        RegistryRoot::CurrentConfig,
};

void Require(bool condition) {
  if (!condition) std::abort();
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

void CheckEncodings(std::string_view bytes) {
  Require(IsValidUtf8(Windows1252ToUtf8(bytes)));
  Require(IsValidUtf8(Utf16LeToUtf8(bytes)));
  const std::string wide = Utf8ToUtf16Le(bytes);
  Require(wide.size() % 2 == 0);
  if (IsValidUtf8(bytes)) Require(Utf16LeToUtf8(wide) == bytes);
}

void CheckValue(const IRegistryKey& key, const std::string& name) {
  const auto value = key.QueryValue(name);
  if (!value) return;
  Require(IsValidUtf8(value->text));
  for (const auto& text : value->strings) Require(IsValidUtf8(text));
  Require(value->strings.empty() || !value->strings.back().empty());
}

// Walks every key under the root without recursion, so deep paths are fine.
void Walk(const IRegistry& registry, RegistryRoot root, size_t& visited) {
  std::vector<std::string> pending{""};
  while (!pending.empty() && visited < kMaxKeys) {
    const std::string path = std::move(pending.back());
    pending.pop_back();
    ++visited;
    const auto key = registry.OpenKey(root, path);
    Require(key != nullptr);
    Require(registry.OpenKey(root, ToLowerAscii(path)) != nullptr);
    Require(registry.OpenKey(root, ToUpperAscii(path)) != nullptr);
    const size_t slash = path.rfind('\\');
    for (const std::string& name : {std::string(), path.substr(slash == std::string::npos ? 0 : slash + 1),
                                    std::string("a"), std::string("Name")})
      CheckValue(*key, name);
    for (const auto& name : key->SubKeyNames()) {
      Require(!name.empty() && name.find('\\') == std::string::npos && IsValidUtf8(name));
      pending.push_back(path.empty() ? name : path + "\\" + name);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckEncodings(bytes);
  std::string error;
  const auto registry = CRegFileRegistry::Parse(bytes, &error);
  if (!registry) {
    Require(error.rfind("line ", 0) == 0);
    return 0;
  }
  size_t visited = 0;
  for (const RegistryRoot root : kRoots) Walk(*registry, root, visited);
  return 0;
}
