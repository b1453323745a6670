// What the agent shows the user: its status window and its message boxes.
// A desktop implementation lives in a separately loaded module so that the
// agent runs where no GUI libraries are installed; without a display the
// agent writes to standard error and never waits for anyone.
#pragma once

#include <string>

#include "agent/AgentStrings.h"

namespace trevlo {

class IAgentUi {
 public:
  enum class Icon { Error, Warning };

  virtual ~IAgentUi() = default;
  // Opens the status window (modeless) with the given status text.
  virtual void ShowStatusWindow(const AgentDialogTexts& texts, const std::string& status) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  // 1 lights the database indicator, 2 the CSV indicator.
  virtual void SetStoreKind(int kind) = 0;
  // Shows the last text and closes the status window.
  virtual void CloseStatusWindow(const std::string& lastText) = 0;
  // A message box with only an OK button; returns when it is dismissed.
  virtual void ShowMessage(const std::string& caption, const std::string& text, Icon icon) = 0;
};

// The entry point of the desktop module: creates its implementation, or
// returns null when it cannot run.
using CreateAgentUiFunction = IAgentUi* (*)();
inline constexpr const char* kAgentUiModule = "libTrevloAgentUi.so";
inline constexpr const char* kAgentUiEntryPoint = "TrevloCreateAgentUi_1";

}  // namespace trevlo
