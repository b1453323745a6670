// Runs a program in a private mount namespace (unshare -m) made for it: a
// socket of the test in place of /dev/log, a folder made read-only, another
// account to run as. The mounts end with the program. Needs root.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

namespace trevlo::test {

struct PrivateRun {
  // A folder for the namespace's own mounts; made when missing.
  std::string scratch;
  // The socket that /dev/log leads to (in an overlay of /dev), or empty.
  std::string devLog;
  // A folder bind-mounted read-only over itself, or empty.
  std::string readOnly;
  // "uid:gid" to run as after the mounts, or empty for root.
  std::string user;
  std::string umask = "022";
};

inline ProgramResult RunPrivately(const PrivateRun& run, const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& environment = {}, int timeoutSeconds = 60) {
  ::mkdir(run.scratch.c_str(), 0755);
  // The values come in as positional parameters, so that no path is ever
  // read as shell text.
  static const char* const kScript = R"(set -e
scratch=$1 devlog=$2 readonly=$3 user=$4 mask=$5
shift 5
if [ -n "$devlog" ]; then
  mount -t tmpfs tmpfs "$scratch"
  mkdir "$scratch/upper" "$scratch/work"
  mount -t overlay overlay -o "lowerdir=/dev,upperdir=$scratch/upper,workdir=$scratch/work" /dev
  ln -sfn "$devlog" /dev/log
fi
if [ -n "$readonly" ]; then
  mount --bind "$readonly" "$readonly"
  mount -o remount,bind,ro "$readonly"
fi
umask "$mask"
if [ -n "$user" ]; then
  exec setpriv --reuid="${user%%:*}" --regid="${user##*:}" --clear-groups -- "$@"
fi
exec "$@"
)";
  std::vector<std::string> args = {"-m", "--propagation", "private", "/bin/sh", "-c", kScript, "sh",
                                    run.scratch, run.devLog, run.readOnly, run.user, run.umask, program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return RunProgram("/usr/bin/unshare", args, environment, timeoutSeconds);
}

// Why private runs cannot be had here, empty when they can.
inline std::string PrivateRunsUnavailable(const std::string& scratch) {
  if (::geteuid() != 0) return "not root: no private mounts";
  PrivateRun probe;
  probe.scratch = scratch;
  probe.devLog = scratch + "/probe.sock";
  if (RunPrivately(probe, "/bin/true", {}).exitCode != 0) return "no private mount namespace with an overlay of /dev";
  return std::string();
}

}  // namespace trevlo::test
