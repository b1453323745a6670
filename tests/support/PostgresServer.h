// A private PostgreSQL server for a test program: initdb into a temporary
// folder, pg_ctl on a Unix socket inside it (no TCP), trust authentication;
// stopped and removed when the program ends. One server per test program;
// each test takes a fresh database of its own, copied from a template that
// holds a new inventory database (CREATE DATABASE ... TEMPLATE).
//
// Run as root, the server runs as the system account "postgres" (the
// server refuses to run as root).
#pragma once

#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

namespace trevlo::test {

class PostgresServer {
 public:
  // The test program's server, started at the first call; null with the
  // reason in problem when it cannot run here (no initdb, no postgres
  // account, a start that failed).
  static PostgresServer* Shared(std::string& problem);

  // A libpq connection string for database on the server, as the
  // superuser, or as role when given.
  std::string Connection(const std::string& database, const std::string& role = "") const;
  // A new database holding a new inventory (administrator "Administrator",
  // password "secret"); its connection string.
  std::string FreshInventory();
  // A new empty database; its connection string.
  std::string FreshDatabase();
  // Runs statements as the superuser on the server's maintenance database.
  void Run(const std::string& sql) const;

  ~PostgresServer();

 private:
  PostgresServer() = default;
  bool Start(std::string& problem);
  std::string NewName();

  std::string m_folder;  // the socket's folder, ending in a separator
  std::string m_data;
  std::string m_binaries;
  ProgramResult RunServerProgram(const std::string& program, std::vector<std::string> arguments,
                                 int timeoutSeconds) const;

  bool m_asPostgres = false;
  std::vector<std::string> m_postgresIds;  // setpriv's --reuid and --regid
  bool m_running = false;
  unsigned m_databases = 0;
};

}  // namespace trevlo::test
