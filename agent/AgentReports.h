// The agent's error reports: message boxes with its own texts (306 to 309),
// captioned with the application title.
#pragma once

#include <string>

#include "agent/AgentStrings.h"
#include "agent/AgentUi.h"
#include "store/DaoException.h"
#include "store/ErrorReporter.h"

namespace trevlo {

class CAgentReports final : public IErrorReporter {
 public:
  CAgentReports(IAgentUi& ui, const CAgentStrings& strings) : m_ui(ui), m_strings(strings) {}

  // A numbered message with its inserts.
  void Message(int textId, IAgentUi::Icon icon, const std::string& insert1 = std::string());

  void ReportFileException(const CFileException& error) override;
  void ReportException(const std::string& description) override { ReportAgentException(description); }
  void ReportDaoException(const CDaoException& error);
  // Message 309 with the error's own description, at most 256 characters.
  void ReportAgentException(const std::string& description);

 private:
  void Show(const std::string& text, IAgentUi::Icon icon);

  IAgentUi& m_ui;
  const CAgentStrings& m_strings;
};

}  // namespace trevlo
