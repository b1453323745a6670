// A private PostgreSQL server for the logon-storm bench: initdb into a
// folder of the bench, pg_ctl on a Unix socket there, trust authentication,
// as many connections as the storm needs; stopped when the object goes or the
// bench ends.
#pragma once

#include <memory>
#include <string>

namespace storm {

class StormServer {
 public:
  // Nothing when PostgreSQL's programs or its system user are not there (why
  // says so); ends the bench when they are there and the server does not start.
  static std::unique_ptr<StormServer> Start(const std::string& folder, int connections, std::string& why);
  ~StormServer();
  StormServer(const StormServer&) = delete;
  StormServer& operator=(const StormServer&) = delete;

  // Makes a database and gives its libpq connection string (the superuser's).
  std::string CreateDatabase(const std::string& name);
  // The connection string of a database for the agents' login role, a
  // member of trevlo_agent (made once TrevloSetup has made that role).
  std::string AgentConnection(const std::string& conninfo);
  void Stop();

 private:
  StormServer(std::string bin, std::string folder) : m_bin(std::move(bin)), m_folder(std::move(folder)) {}
  std::string m_bin;     // PostgreSQL's program folder
  std::string m_folder;  // data/, socket/, server.log
  bool m_running = false;
};

}  // namespace storm
