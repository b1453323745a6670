// The Windows system libraries loaded by name (LoadLibraryW) and their
// functions looked up one by one (GetProcAddress), as the Windows-family
// probes expect: a library that is missing, or lacks a function, is reported
// as such, never linked at build time.
#pragma once

#include "platform/WindowsLibraries.h"

namespace trevlo {

class CWin32Libraries final : public IWindowsLibraries {
 public:
  std::unique_ptr<INetApi32> LoadNetApi32() override;
  std::unique_ptr<IWsock32> LoadWsock32() override;
  std::optional<bool> IsWow64Process() override;
  std::unique_ptr<IToolhelp32> Toolhelp32() override;
  std::unique_ptr<IPsapi> LoadPsapi() override;
};

}  // namespace trevlo
