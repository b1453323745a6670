// The agent's user interface on a terminal: status lines and messages go to
// standard error; nothing waits for input.
#pragma once

#include <cstdio>

#include "agent/AgentUi.h"

namespace trevlo {

class CTextAgentUi final : public IAgentUi {
 public:
  explicit CTextAgentUi(std::FILE* out = stderr) : m_out(out) {}

  void ShowStatusWindow(const AgentDialogTexts& texts, const std::string& status) override;
  void SetStatusText(const std::string& text) override;
  void SetStoreKind(int) override {}
  void CloseStatusWindow(const std::string& lastText) override;
  void ShowMessage(const std::string& caption, const std::string& text, Icon icon) override;

 private:
  std::FILE* m_out;
  std::string m_caption;
};

}  // namespace trevlo
