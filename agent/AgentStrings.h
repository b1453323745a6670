// The agent's own texts in the languages it ships: English (also used for
// Italian and every other language), German, French and Spanish.
#pragma once

#include <string>

namespace trevlo {

enum AgentStringId {
  IDS_INIT_ERROR = 300,
  IDS_SETTINGS_ERROR = 301,
  IDS_ACCESSLOG_ERROR = 302,
  IDS_SOFTWARE_SETTINGS_ERROR = 303,
  IDS_HARDWARE_ERROR = 304,
  IDS_UPDATE_ERROR = 305,
  IDS_FILE_EXCEPTION = 306,
  IDS_DAO_EXCEPTION = 307,
  IDS_DAO_SCODE_EXCEPTION = 308,
  IDS_AGENT_EXCEPTION = 309,
  IDS_STATUS_LOGON = 500,
  IDS_STATUS_PROCESSES = 501,
  IDS_STATUS_ACCESSLOG = 502,
  IDS_STATUS_CHECKING = 503,
  IDS_STATUS_SOFTWARE_SETTINGS = 504,
  IDS_STATUS_DRIVES = 506,
  IDS_STATUS_DRIVE = 507,
  IDS_STATUS_HARDWARE = 508,
  IDS_STATUS_UPDATING = 509,
  IDS_STATUS_FINISHED = 510,
  IDS_APP_TITLE = 57344,
};

// The fixed texts of the status dialog (dialog 100).
struct AgentDialogTexts {
  std::string caption;        // the application title
  std::string intro;          // beside the application icon
  std::string group;          // the group box around the status
  std::string initialStatus;  // control 103 before the first status
  std::string close;          // the hidden Close button
};

class CAgentStrings {
 public:
  // language: a two-letter code; anything without its own texts is English.
  explicit CAgentStrings(const std::string& language);

  const std::string& Language() const { return m_language; }
  // The text of a number; empty for a number the agent does not have.
  std::string Get(int id) const;
  // Get, with "%1".."%n" filled.
  std::string Format(int id, const std::string& insert1 = std::string()) const;
  AgentDialogTexts Dialog() const;

 private:
  std::string m_language;  // "en", "de", "fr" or "es"
};

}  // namespace trevlo
