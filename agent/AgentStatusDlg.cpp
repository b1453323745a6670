/*
 * Passes the run's progress to the UI's status window. Show opens the window and Finish closes it;
 * texts and store kinds sent outside that span are dropped.
 */
#include "AgentStatusDlg.h"

namespace trevlo {

void CAgentStatusDlg::Show(int textId) {
  if (!m_visible) return;
  m_ui.ShowStatusWindow(m_strings.Dialog(), m_strings.Format(textId));
  m_shown = true;
}

void CAgentStatusDlg::SetStatus(int textId, const std::string& insert1) {
  if (!m_visible || !m_shown) return;
  m_ui.SetStatusText(m_strings.Format(textId, insert1));
}

void CAgentStatusDlg::SetKind(int kind) {
  if (!m_visible || !m_shown) return;
  m_ui.SetStoreKind(kind);
}

void CAgentStatusDlg::Finish() {
  if (!m_visible || !m_shown) return;
  m_ui.CloseStatusWindow(m_strings.Get(IDS_STATUS_FINISHED));
  // Makes a second Finish do nothing.
  m_shown = false;
}

}  // namespace trevlo
