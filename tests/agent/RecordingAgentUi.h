// An agent user interface that records what it was asked to show.
#pragma once

#include <string>
#include <vector>

#include "agent/AgentUi.h"

namespace trevlo::test {

// Events and messages are kept in separate lists, each in call order; the order between the two is
// not recorded. The caption is the one given last, whether by the status window or by a message.
class RecordingAgentUi final : public IAgentUi {
 public:
  void ShowStatusWindow(const AgentDialogTexts& texts, const std::string& status) override {
    events.push_back("show:" + status);
    caption = texts.caption;
  }
  void SetStatusText(const std::string& text) override { events.push_back("status:" + text); }
  void SetStoreKind(int kind) override { events.push_back("kind:" + std::to_string(kind)); }
  void CloseStatusWindow(const std::string& lastText) override { events.push_back("finish:" + lastText); }
  // Any icon other than Error is recorded with the prefix "warning:".
  void ShowMessage(const std::string& title, const std::string& text, Icon icon) override {
    messages.push_back((icon == Icon::Error ? "error:" : "warning:") + text);
    caption = title;
  }

  std::vector<std::string> events;
  std::vector<std::string> messages;
  std::string caption;
};

}  // namespace trevlo::test
