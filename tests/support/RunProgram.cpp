/*
 * Starts child processes with posix_spawn and either collects their output until they finish or
 * keeps them running for the life of an object. Both ways go through Spawn, which merges the
 * environment and puts standard input on /dev/null, while the caller prepares the output
 * redirections. RunProgram reads two pipes under a time limit and then reaps the child.
 * BackgroundProgram polls with waitpid instead, and its m_pid is positive only while there is a
 * child left to reap.
 */
#include "RunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <map>

extern char** environ;

namespace trevlo::test {

namespace {

// This process's environment with the changes applied ("NAME=" removes NAME).
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes) {
  // Keyed by name, so a change replaces the inherited value instead of adding a second entry for
  // the same name.
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const std::string& entry : changes) {
    const size_t eq = entry.find('=');
    // In "LANG=" the sign is at 4 and the size is 5, so LANG is removed; in "LANG=C" the size is
    // 6, so it is set.
    if (eq == entry.size() - 1) env.erase(entry.substr(0, eq));
    else env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  std::vector<std::string> text;
  for (const auto& [name, value] : env) text.push_back(name + "=" + value);
  return text;
}

// The NULL-ended pointer array exec wants, over texts that outlive it.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  // The pointers lead into the strings themselves, so texts must not be changed or resized while
  // the array is in use.
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts the program with standard input on /dev/null and the actions given.
int Spawn(pid_t& pid, const std::string& program, const std::vector<std::string>& arguments,
          const std::vector<std::string>& environment, posix_spawn_file_actions_t& actions) {
  // By convention the first argument is the program itself. posix_spawn does not search PATH, so
  // program has to be a path.
  std::vector<std::string> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env = MergedEnvironment(environment);
  std::vector<char*> argv = Pointers(args), envp = Pointers(env);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Returns the error number directly, 0 on success; pid is meaningful only then.
  return ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, int timeoutSeconds) {
  int out[2], err[2];
  ProgramResult result;
  // Close-on-exec keeps the pipe ends themselves out of the child; the copies that dup2 makes on 1
  // and 2 stay open there.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  pid_t pid = 0;
  const int spawned = Spawn(pid, program, arguments, environment, actions);
  // The write ends are closed here next: while this process held one, its pipe would never report
  // the end and the loop below would run into the time limit.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  if (spawned != 0) {
    ::close(out[0]);
    ::close(err[0]);
    return result;
  }

  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  // Both pipes are watched together, since a child blocked on a full error pipe would never finish
  // its output, and the other way round.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Only whole seconds are compared, so with a limit of 60 the kill comes when the difference is
    // 61, between 60 and 61 seconds after the start.
    if (now.tv_sec - start.tv_sec > timeoutSeconds) {
      ::kill(pid, SIGKILL);
      result.timedOut = true;
      break;
    }
    // Waking every 200 ms lets the time limit be checked even when the program is silent.
    if (::poll(fds, 2, 200) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        ::close(fds[i].fd);
        // poll skips negative descriptors, so a finished pipe is left out from now on.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  // After a timeout pipes may still be open; what was read before stays in the result.
  for (pollfd& fd : fds)
    if (fd.fd >= 0) ::close(fd.fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal, as after a timeout, leaves exitCode at -1.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

BackgroundProgram::BackgroundProgram(const std::string& program, const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& environment,
                                     const std::string& outputFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  }
  // File actions run in order, so 1 must already be open when it is copied to 2.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  m_startError = Spawn(m_pid, program, arguments, environment, actions);
  posix_spawn_file_actions_destroy(&actions);
  // The other methods test for this value; passing -1 to kill would signal every process this one
  // may signal.
  if (m_startError != 0) m_pid = -1;
}

BackgroundProgram::~BackgroundProgram() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGTERM);
  // 250 rounds of 20 ms make the five seconds between TERM and KILL.
  for (int i = 0; i < 250; ++i) {
    if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) return;
    const timespec pause{0, 20 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  ::kill(m_pid, SIGKILL);
  ::waitpid(m_pid, nullptr, 0);
}

bool BackgroundProgram::Running() {
  if (m_pid <= 0) return false;
  if (::waitpid(m_pid, nullptr, WNOHANG) != m_pid) return true;
  // The child is reaped now and its number may be reused, so it must not be signalled or waited
  // for again. Its status is dropped: a later WaitForExit returns nothing.
  m_pid = -1;
  return false;
}

std::optional<int> BackgroundProgram::WaitForExit(int timeoutSeconds) {
  if (m_pid <= 0) return std::nullopt;
  // Fifty checks a second, so 2 seconds make 100 rounds; with 0 it returns nothing without
  // checking.
  for (int i = 0; i < timeoutSeconds * 50; ++i) {
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const timespec pause{0, 20 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  return std::nullopt;
}

}  // namespace trevlo::test
