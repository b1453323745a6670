/*
 * Makes and removes groups and accounts with the system's account tools, and runs code or programs
 * as such an account. A constructor first asks CanMakeUsers(), then records either an error text
 * or that the entry was made; the destructor removes only what was made. EffectiveUser changes
 * this process's own effective ids, while RunProgramAs leaves them alone and builds one command
 * line in which a root shell prepares the surroundings and setpriv changes the user last. Groups
 * given to a TestUser must be made before it, as useradd gets their names.
 */
#include "SystemUsers.h"

#include <grp.h>
#include <pwd.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace trevlo::test {

namespace {

constexpr const char* kGroupAdd = "/usr/sbin/groupadd";
constexpr const char* kGroupDel = "/usr/sbin/groupdel";
constexpr const char* kUserAdd = "/usr/sbin/useradd";
constexpr const char* kUserDel = "/usr/sbin/userdel";
constexpr const char* kSetpriv = "/usr/bin/setpriv";
constexpr const char* kUnshare = "/usr/bin/unshare";

// The account tools refuse to work while another one holds the account files'
// lock, as tests running at the same time do: such a refusal is tried again.
ProgramResult RunAccountTool(const char* tool, const std::vector<std::string>& arguments) {
  ProgramResult result;
  // At most 30 tries with 100 ms after each refusal, so about 3 seconds of pauses. A lock that
  // lasts longer comes back as the last failed result, and an error without "lock" in its text
  // ends the loop at once.
  for (int attempt = 0; attempt < 30; ++attempt) {
    result = RunProgram(tool, arguments);
    if (result.exitCode == 0 || result.err.find("lock") == std::string::npos) break;
    const timespec pause{0, 100 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  return result;
}

std::string Failure(const std::string& what, const ProgramResult& result) {
  return what + " failed (exit " + std::to_string(result.exitCode) + "): " + result.err;
}

}  // namespace

std::string CanMakeUsers() {
  if (::geteuid() != 0) return "needs root to make users and groups";
  for (const char* tool : {kGroupAdd, kGroupDel, kUserAdd, kUserDel, kSetpriv, kUnshare})
    if (::access(tool, X_OK) != 0) return std::string("no ") + tool;
  return std::string();
}

std::string UniqueName(const std::string& prefix) { return prefix + std::to_string(::getpid()); }

TestGroup::TestGroup(std::string name) : m_name(std::move(name)) {
  if (m_error = CanMakeUsers(); !m_error.empty()) return;
  const ProgramResult result = RunAccountTool(kGroupAdd, {m_name});
  if (result.exitCode != 0) {
    m_error = Failure("groupadd " + m_name, result);
    return;
  }
  // Set before the lookup, so that the destructor removes the group even when getgrnam finds no
  // entry.
  m_made = true;
  if (const group* entry = ::getgrnam(m_name.c_str())) m_gid = entry->gr_gid;
}

TestGroup::~TestGroup() {
  if (m_made) RunAccountTool(kGroupDel, {m_name});
}

TestUser::TestUser(std::string name, const std::vector<const TestGroup*>& groups) : m_name(std::move(name)) {
  if (m_error = CanMakeUsers(); !m_error.empty()) return;
  std::string list;
  // Groups a and b give "a,b". With no groups the list stays empty and --groups is left out.
  for (const TestGroup* group : groups) list += (list.empty() ? "" : ",") + group->name();
  std::vector<std::string> arguments = {"--no-create-home", "--user-group", "--shell", "/usr/sbin/nologin"};
  if (!list.empty()) arguments.insert(arguments.end(), {"--groups", list});
  arguments.push_back(m_name);
  const ProgramResult result = RunAccountTool(kUserAdd, arguments);
  if (result.exitCode != 0) {
    m_error = Failure("useradd " + m_name, result);
    return;
  }
  m_made = true;
  if (const passwd* entry = ::getpwnam(m_name.c_str())) {
    m_uid = entry->pw_uid;
    m_gid = entry->pw_gid;
  }
}

TestUser::~TestUser() {
  if (!m_made) return;
  RunAccountTool(kUserDel, {m_name});
  // userdel removes the user's own group when nothing else uses it; make sure.
  if (::getgrnam(m_name.c_str())) RunAccountTool(kGroupDel, {m_name});
}

EffectiveUser::EffectiveUser(const TestUser& user) {
  const int count = ::getgroups(0, nullptr);
  // Root's supplementary groups are saved before initgroups replaces them, for the destructor to
  // put back.
  m_groups.resize(static_cast<size_t>(count > 0 ? count : 0));
  if (count > 0 && ::getgroups(count, m_groups.data()) != count) return;
  // The user id must change last: once it is no longer root's, the process may not set its groups
  // or group id. The first call that fails stops the chain and leaves ok() false.
  m_ok = ::initgroups(user.name().c_str(), user.gid()) == 0 && ::setegid(user.gid()) == 0 &&
         ::seteuid(user.uid()) == 0;
}

EffectiveUser::~EffectiveUser() {
  // The user id comes back first, because setegid and setgroups need root's rights again.
  if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();  // a test must never go on as the user
  ::setgroups(m_groups.size(), m_groups.data());
}

ProgramResult RunProgramAs(const RunAs& as, const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, int timeoutSeconds) {
  // A root shell sets the umask, the host name and the mounts, then becomes
  // the user for the program: sh -c SCRIPT sh UMASK HOST COUNT FOLDER... PROGRAM ARGS.
  const std::string script =
      "umask \"$1\" || exit 125; host=$2; n=$3; shift 3\n"
      "if [ -n \"$host\" ]; then hostname \"$host\" || exit 125; fi\n"
      "while [ \"$n\" -gt 0 ]; do\n"
      "  mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" \"$1\" || exit 125\n"
      "  shift; n=$((n - 1))\n"
      "done\n"
      "exec \"$@\"\n";
  std::vector<std::string> command;
  if (!as.hostName.empty() || !as.readOnly.empty()) {
    command.push_back("--fork");
    if (!as.hostName.empty()) command.push_back("--uts");
    if (!as.readOnly.empty()) command.push_back("--mount");
    command.push_back("--");
  }
  // The second "sh" becomes $0, so the umask is $1. With umask 022, no host name and the one
  // folder /a, the arguments are 022, "", 1, /a, setpriv and so on: shift 3 drops the first three,
  // the loop binds and drops /a, and exec is left with setpriv and the program. Exit code 125
  // means that a preparing step failed.
  command.insert(command.end(), {"/bin/sh", "-c", script, "sh", as.umask, as.hostName,
                                 std::to_string(as.readOnly.size())});
  command.insert(command.end(), as.readOnly.begin(), as.readOnly.end());
  // setpriv stands after the folders because mounting and naming the host need root. Its "--"
  // keeps the program's own options from being read as setpriv's.
  command.insert(command.end(), {kSetpriv, "--reuid=" + std::to_string(as.user->uid()),
                                 "--regid=" + std::to_string(as.user->gid()), "--init-groups", "--", program});
  command.insert(command.end(), arguments.begin(), arguments.end());
  // Without a namespace there is no unshare in front, so the shell itself is the program to run
  // and leaves the argument list.
  if (as.hostName.empty() && as.readOnly.empty()) {
    const std::string shell = command.front();
    command.erase(command.begin());
    return RunProgram(shell, command, environment, timeoutSeconds);
  }
  return RunProgram(kUnshare, command, environment, timeoutSeconds);
}

}  // namespace trevlo::test
