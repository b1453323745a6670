/*
 * Prints status and messages to one stream and flushes after each, so a line shows at once even
 * when the stream is buffered.
 */
#include "TextAgentUi.h"

namespace trevlo {

void CTextAgentUi::ShowStatusWindow(const AgentDialogTexts& texts, const std::string& status) {
  // Kept first, because SetStatusText puts it before every status line, the closing one included.
  m_caption = texts.caption;
  SetStatusText(status);
}

void CTextAgentUi::SetStatusText(const std::string& text) {
  std::fprintf(m_out, "%s: %s\n", m_caption.c_str(), text.c_str());
  std::fflush(m_out);
}

void CTextAgentUi::CloseStatusWindow(const std::string& lastText) { SetStatusText(lastText); }

void CTextAgentUi::ShowMessage(const std::string& caption, const std::string& text, Icon icon) {
  std::fprintf(m_out, "%s [%s]\n%s\n", caption.c_str(), icon == Icon::Error ? "error" : "warning",
               text.c_str());
  std::fflush(m_out);
}

}  // namespace trevlo
