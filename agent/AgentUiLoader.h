// Picks the agent's user interface: the desktop module when a desktop display
// can be reached, else the terminal. The choice is made on first use, so a
// run that shows nothing loads nothing.
#pragma once

#include <memory>
#include <string>

#include "agent/AgentUi.h"

namespace trevlo {

// True when a desktop session is reachable: an X display that accepts a
// connection, or a Wayland socket when the Wayland platform is asked for.
// A Qt platform that draws nowhere (offscreen, minimal) is no display.
bool HasDesktopDisplay();

class CLazyAgentUi final : public IAgentUi {
 public:
  // folder: where the desktop module is looked for.
  explicit CLazyAgentUi(std::string folder) : m_folder(std::move(folder)) {}

  void ShowStatusWindow(const AgentDialogTexts& texts, const std::string& status) override {
    Ui().ShowStatusWindow(texts, status);
  }
  void SetStatusText(const std::string& text) override { Ui().SetStatusText(text); }
  void SetStoreKind(int kind) override { Ui().SetStoreKind(kind); }
  void CloseStatusWindow(const std::string& lastText) override { Ui().CloseStatusWindow(lastText); }
  void ShowMessage(const std::string& caption, const std::string& text, Icon icon) override {
    Ui().ShowMessage(caption, text, icon);
  }

 private:
  IAgentUi& Ui();

  std::string m_folder;
  std::unique_ptr<IAgentUi> m_ui;
};

}  // namespace trevlo
