/*
 * Sets up, serves and takes down a throwaway PostgreSQL server by running its own command-line
 * programs. Start finds the programs, hands the folder to the server's user, runs initdb and then
 * pg_ctl; CreateDatabase and AgentConnection work through psql on the socket in that folder. A
 * started server is also noted in g_running, so that an exit handler can stop it when std::exit
 * skips the destructor of the owning object.
 */
#include "StormServer.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "StormCommand.h"

namespace storm {

namespace fs = std::filesystem;

namespace {

constexpr const char* kServerUser = "postgres";  // initdb and the server refuse to run as root
constexpr const char* kRole = "trevlo";          // the superuser initdb makes, TrevloSetup's user here
constexpr const char* kAgentLogin = "storm_agent";  // the agents' user: a member of trevlo_agent only

// The server left running when the bench ends early.
StormServer* g_running = nullptr;

void StopAtExit() {
  if (g_running) g_running->Stop();
}

std::string NewestBin() {
  std::string best;
  // With the error code a missing folder gives an empty loop instead of an exception, and Start
  // reads the empty result as "not installed".
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
    const fs::path bin = entry.path() / "bin";
    if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && bin.string() > best) best = bin.string();
  }
  return best;
}

// setpriv, which, unlike runuser, opens no PAM session. Start has made sure
// the user is there.
std::vector<std::string> AsServerUser(const std::string& program, std::vector<std::string> arguments) {
  const passwd* user = ::getpwnam(kServerUser);
  std::vector<std::string> argv{"setpriv", "--reuid=" + std::to_string(user ? user->pw_uid : 0),
                                "--regid=" + std::to_string(user ? user->pw_gid : 0), "--clear-groups", "--", program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

}  // namespace

std::unique_ptr<StormServer> StormServer::Start(const std::string& folder, int connections, std::string& why) {
  const std::string bin = NewestBin();
  if (bin.empty()) {
    why = "PostgreSQL's server programs are not installed (Debian package postgresql)";
    return nullptr;
  }
  const passwd* user = ::getpwnam(kServerUser);
  if (!user) {
    why = std::string("there is no system user ") + kServerUser + " to run the server";
    return nullptr;
  }
  fs::create_directories(folder + "/socket");
  // The programs run as the server's user and must be able to write below the folder, so ownership
  // changes before initdb. "postgres:" with nothing after the colon also sets that user's login
  // group.
  RunOrDie({"chown", "-R", std::string(kServerUser) + ":", folder});
  std::unique_ptr<StormServer> server(new StormServer(bin, folder));
  RunOrDie(AsServerUser(bin + "/initdb", {"-D", folder + "/data", "-A", "trust", "-U", kRole, "-E", "UTF8",
                                          "--locale=C.UTF-8", "--no-instructions"}));
  // Every agent holds one connection for its run: room for all of them at once.
  const std::string options = "-k " + folder + "/socket -c listen_addresses= -c max_connections=" +
                              std::to_string(connections + 20);
  // Marked as running before pg_ctl is called: if the start fails, RunOrDie exits, and StopAtExit
  // can then still stop a server that came up halfway.
  server->m_running = true;
  g_running = server.get();
  // The static makes the registration happen once, however many servers are started.
  static const bool registered = std::atexit(StopAtExit) == 0;
  (void)registered;
  RunOrDie(AsServerUser(bin + "/pg_ctl", {"-D", folder + "/data", "-l", folder + "/server.log", "-w", "-t", "60",
                                          "-o", options, "start"}));
  return server;
}

std::string StormServer::CreateDatabase(const std::string& name) {
  const std::string base = "host=" + m_folder + "/socket user=" + kRole;
  RunOrDie({"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", base + " dbname=postgres", "-c",
            "CREATE DATABASE " + name});
  return base + " dbname=" + name;
}

// Creates the login role only if it is missing, since roles belong to the whole server and a
// second database would meet it again. The GRANT fails, and ends the bench, while trevlo_agent
// does not exist.
std::string StormServer::AgentConnection(const std::string& conninfo) {
  RunOrDie({"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", conninfo, "-c",
            std::string("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '") + kAgentLogin +
                "') THEN CREATE ROLE " + kAgentLogin + " LOGIN; END IF; END $$",
            "-c", std::string("GRANT trevlo_agent TO ") + kAgentLogin});
  const std::string user = std::string("user=") + kRole;
  std::string agent = conninfo;
  // Expects a string as CreateDatabase makes it: "user=trevlo dbname=x" becomes "user=storm_agent
  // dbname=x". Without that user part, find gives npos and replace throws.
  agent.replace(agent.find(user), user.size(), std::string("user=") + kAgentLogin);
  return agent;
}

void StormServer::Stop() {
  if (!m_running) return;
  // Cleared first, so that a later call, from the destructor or the exit handler, does nothing.
  m_running = false;
  if (g_running == this) g_running = nullptr;
  // RunCommand rather than RunOrDie: this may already run inside an exit handler, where a failure
  // must not call std::exit again.
  RunCommand(AsServerUser(m_bin + "/pg_ctl", {"-D", m_folder + "/data", "-m", "fast", "-w", "stop"}));
}

StormServer::~StormServer() { Stop(); }

}  // namespace storm
