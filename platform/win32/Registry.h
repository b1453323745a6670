// The live registry of a Win32 system, read with the wide registry functions
// (values converted to UTF-8; the raw bytes as the registry holds them).
#pragma once

#include "platform/Registry.h"

namespace trevlo {

class CWin32Registry final : public IRegistry {
 public:
  std::unique_ptr<IRegistryKey> OpenKey(RegistryRoot root, const std::string& path) const override;
};

}  // namespace trevlo
