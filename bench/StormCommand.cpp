/*
 * Runs a child program to its end: RunCommand forks, ties the child's standard output to a pipe,
 * drains it and collects the exit code, and RunOrDie turns a non-zero code into an end of the
 * process through Die.
 */
#include "StormCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace storm {

CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) Die("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) Die("fork failed");
  if (pid == 0) {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    // putenv keeps the pointer, not a copy; the strings live until the exec, and setting them
    // after the fork leaves the parent's environment alone.
    for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    // Reached only when execvp fails. _exit then skips the atexit handlers inherited from the
    // parent, which here would stop its server.
    std::fprintf(stderr, "bench_storm: cannot run %s\n", args[0]);
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  CommandResult result;
  char buffer[65536];
  // Drained before waitpid: a child that filled the pipe would otherwise block in its write and
  // never exit.
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.out.append(buffer, size_t(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string RunOrDie(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  CommandResult result = RunCommand(argv, environment);
  if (result.exitCode != 0) {
    std::string line;
    for (const std::string& arg : argv) line += " " + arg;
    Die("failed (exit " + std::to_string(result.exitCode) + "):" + line + "\n" + result.out);
  }
  return result.out;
}

void Die(const std::string& message) {
  std::fprintf(stderr, "bench_storm: %s\n", message.c_str());
  std::exit(1);
}

}  // namespace storm
