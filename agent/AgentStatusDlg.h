// The agent's status window (dialog 100): the application title, a status
// text and the two store indicators. Every operation does nothing unless the
// store's Visible setting is on.
#pragma once

#include <string>

#include "agent/AgentStrings.h"
#include "agent/AgentUi.h"

namespace trevlo {

class CAgentStatusDlg {
 public:
  CAgentStatusDlg(IAgentUi& ui, const CAgentStrings& strings) : m_ui(ui), m_strings(strings) {}

  void SetVisible(bool visible) { m_visible = visible; }
  bool IsVisible() const { return m_visible; }

  void Show(int textId);
  void SetStatus(int textId, const std::string& insert1 = std::string());
  void SetKind(int kind);
  void Finish();

 private:
  IAgentUi& m_ui;
  const CAgentStrings& m_strings;
  bool m_visible = false;
  bool m_shown = false;
};

}  // namespace trevlo
