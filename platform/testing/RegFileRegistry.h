// The fixture registry: a registry loaded from the registry editor's export
// format (.reg text), so the Windows-family probes can be run and tested on
// any system. Both export versions are read ("Windows Registry Editor Version
// 5.00" and "REGEDIT4"), as UTF-16LE with its byte order mark, as UTF-8 with
// or without one, or as Windows-1252 (text that is not valid UTF-8).
//
// The registry is read-only once loaded; the keys it opens refer to it and
// must not outlive it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace trevlo {

class CRegFileRegistry final : public IRegistry {
 public:
  // Null on failure, with the reason in error ("<path>: line 3: ...").
  static std::unique_ptr<CRegFileRegistry> Load(const std::string& path, std::string* error = nullptr);
  // The file's bytes as they are on disk; null on malformed input, with the
  // reason and its line number in error ("line 3: bad dword \"xyz\"").
  static std::unique_ptr<CRegFileRegistry> Parse(std::string_view data, std::string* error = nullptr);

  ~CRegFileRegistry() override;
  std::unique_ptr<IRegistryKey> OpenKey(RegistryRoot root, const std::string& path) const override;

 private:
  struct Node;
  class Key;
  class Parser;

  CRegFileRegistry();

  static constexpr int kRootCount = 5;
  std::unique_ptr<Node> m_roots[kRootCount];
};

}  // namespace trevlo
