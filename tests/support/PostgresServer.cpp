/*
 * Brings up one throwaway database server per test program and hands out connection strings to it.
 * The first call to Shared runs Start, which finds the server programs, lays the data in a
 * temporary folder, starts the server and builds a template inventory. FreshInventory then copies
 * that template for each test, while FreshDatabase makes an empty database. The destructor stops
 * the server before it removes the folder.
 */
#include "PostgresServer.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "store/DatabaseSetup.h"
#include "store/PostgresDatabase.h"
#include "tests/support/RunProgram.h"

namespace trevlo::test {

namespace {

// Goes unquoted into SQL but verbatim into connection strings, so it must stay a plain lower-case
// identifier: PostgreSQL folds unquoted names to lower case.
constexpr const char* kTemplate = "trevlo_inventory_template";

// The folder of initdb and pg_ctl: Debian keeps them out of PATH.
std::string ServerBinaries() {
  std::error_code error;
  std::string found;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
    // The paths are compared as text, so of folders 15 and 16 the latter wins, in whatever order
    // the directory is read.
    const std::string bin = entry.path().string() + "/bin/";
    if (::access((bin + "initdb").c_str(), X_OK) == 0 && (found.empty() || bin > found)) found = bin;
  }
  return found;
}

}  // namespace

PostgresServer* PostgresServer::Shared(std::string& problem) {
  static std::string reason;
  // Initialised once, so a failed start is remembered: later calls return null with the same
  // reason and do not try again. Resetting made runs the destructor, which clears up a half-made
  // server.
  static std::unique_ptr<PostgresServer> server = [] {
    std::unique_ptr<PostgresServer> made(new PostgresServer());
    if (!made->Start(reason)) made.reset();
    return made;
  }();
  problem = reason;
  return server.get();
}

bool PostgresServer::Start(std::string& problem) {
  m_binaries = ServerBinaries();
  if (m_binaries.empty()) {
    problem = "no PostgreSQL server programs (initdb) under /usr/lib/postgresql";
    return false;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "trevlo-pg-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    problem = "no temporary folder";
    return false;
  }
  // Set as soon as the folder exists, since the destructor removes it only when m_folder is
  // filled; every failure below relies on that.
  m_folder = pattern + "/";
  m_data = m_folder + "data";
  // Other accounts a test runs programs as reach the socket too.
  ::chmod(m_folder.c_str(), 0755);
  // initdb will run as postgres and create the data folder inside this one, so that account must
  // own it.
  m_asPostgres = ::geteuid() == 0;
  if (m_asPostgres) {
    const passwd* account = ::getpwnam("postgres");
    if (!account || ::chown(m_folder.c_str(), account->pw_uid, account->pw_gid) != 0) {
      problem = "running as root, and no postgres account to run the server as";
      return false;
    }
    m_postgresIds = {"--reuid=" + std::to_string(account->pw_uid), "--regid=" + std::to_string(account->pw_gid)};
  }
  const auto as = [&](const std::string& program, const std::vector<std::string>& arguments) {
    return RunServerProgram(program, arguments, 120);
  };
  const ProgramResult made =
      as("initdb", {"-D", m_data, "-A", "trust", "-U", "postgres", "-E", "UTF8", "--locale=C.UTF-8", "-N"});
  if (made.exitCode != 0) {
    problem = "initdb failed: " + made.err;
    return false;
  }
  // -w waits until the server accepts connections, which Run needs below. With no TCP address the
  // port only names the socket file, so 5432 cannot clash with another server on the machine.
  const ProgramResult started =
      as("pg_ctl", {"-D", m_data, "-l", m_folder + "server.log", "-w", "-s", "-o",
                    "-k " + m_folder + " -c listen_addresses= -c fsync=off -c synchronous_commit=off -p 5432",
                    "start"});
  if (started.exitCode != 0) {
    problem = "pg_ctl start failed: " + started.err;
    return false;
  }
  // Set before the template is made, so that a failure there still stops the server.
  m_running = true;
  try {
    Run(std::string("CREATE DATABASE ") + kTemplate);
    // PostgreSQL refuses to copy a database that has other sessions, so nothing may stay connected
    // to the template afterwards.
    CreateServerInventory(Connection(kTemplate), kDefaultAdministrator, "secret");
  } catch (const std::exception& error) {
    problem = std::string("the template inventory could not be made: ") + error.what();
    return false;
  }
  return true;
}

// As root the server's programs run as postgres (initdb refuses root):
// setpriv, which, unlike runuser, opens no PAM session.
ProgramResult PostgresServer::RunServerProgram(const std::string& program, std::vector<std::string> arguments,
                                               int timeoutSeconds) const {
  if (!m_asPostgres) return RunProgram(m_binaries + program, arguments, {}, timeoutSeconds);
  // The call becomes setpriv, the two ids, --clear-groups, --, the program, then its own
  // arguments; the -- keeps setpriv from reading those as its options.
  std::vector<std::string> command = m_postgresIds;
  command.insert(command.end(), {"--clear-groups", "--", m_binaries + program});
  arguments.insert(arguments.begin(), command.begin(), command.end());
  return RunProgram("/usr/bin/setpriv", arguments, {}, timeoutSeconds);
}

PostgresServer::~PostgresServer() {
  if (m_running) {
    // Immediate mode skips the orderly shutdown, as the data is deleted next anyway.
    RunServerProgram("pg_ctl", {"-D", m_data, "-m", "immediate", "-w", "-s", "stop"}, 60);
  }
  std::error_code ignored;
  if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
}

std::string PostgresServer::Connection(const std::string& database, const std::string& role) const {
  // Drops the trailing separator; libpq takes a host that begins with a slash as the folder of a
  // Unix socket.
  return "host=" + m_folder.substr(0, m_folder.size() - 1) + " port=5432 dbname=" + database +
         " user=" + (role.empty() ? "postgres" : role);
}

void PostgresServer::Run(const std::string& sql) const {
  CPostgresEngine engine;
  const auto db = engine.Connect(Connection("postgres"));
  ExecuteScript(*db, sql);
}

// The first name is trevlo_test_1; the counter is enough because each server starts with no test
// databases.
std::string PostgresServer::NewName() { return "trevlo_test_" + std::to_string(++m_databases); }

std::string PostgresServer::FreshInventory() {
  const std::string name = NewName();
  Run("CREATE DATABASE " + name + " TEMPLATE " + kTemplate);
  return Connection(name);
}

std::string PostgresServer::FreshDatabase() {
  const std::string name = NewName();
  Run("CREATE DATABASE " + name);
  return Connection(name);
}

}  // namespace trevlo::test
