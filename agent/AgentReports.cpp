/*
 * Turns errors into message boxes: each report picks a text, puts in its inserts and ends in Show,
 * which adds the title.
 */
#include "AgentReports.h"

#include "platform/MessageFormat.h"
#include "platform/TextUtil.h"

namespace trevlo {

void CAgentReports::Show(const std::string& text, IAgentUi::Icon icon) {
  m_ui.ShowMessage(m_strings.Get(IDS_APP_TITLE), text, icon);
}

void CAgentReports::Message(int textId, IAgentUi::Icon icon, const std::string& insert1) {
  Show(m_strings.Format(textId, insert1), icon);
}

void CAgentReports::ReportFileException(const CFileException& error) {
  Show(FormatFileErrorReport(m_strings.Get(IDS_FILE_EXCEPTION), error), IAgentUi::Icon::Error);
}

void CAgentReports::ReportDaoException(const CDaoException& error) {
  // With error details the description and code are shown; otherwise the numeric code is taken
  // apart below.
  if (error.m_hasErrorInfo) {
    Show(FormatInserts(m_strings.Get(IDS_DAO_EXCEPTION), {error.m_description, Format("%ld", error.m_code)}),
         IAgentUi::Icon::Error);
    return;
  }
  // Low 16 bits, the 13 bits above bit 15, and the sign. For example, -2147024891 (0x80070005)
  // gives code 5, facility 7, severity 1.
  const long code = error.m_scode;
  Show(FormatInserts(m_strings.Get(IDS_DAO_SCODE_EXCEPTION),
                     {Format("%d", static_cast<int>(code & 0xFFFF)),
                      Format("%d", static_cast<int>((code >> 16) & 0x1FFF)), Format("%d", code < 0 ? 1 : 0),
                      Format("%d", static_cast<int>(code))}),
       IAgentUi::Icon::Error);
}

void CAgentReports::ReportAgentException(const std::string& description) {
  // An empty description comes from Run's catch-all handler.
  Message(IDS_AGENT_EXCEPTION, IAgentUi::Icon::Error,
          description.empty() ? std::string("Unknown error") : description.substr(0, 256));
}

}  // namespace trevlo
