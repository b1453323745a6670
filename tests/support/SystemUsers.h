// Real groups and users made for one test with groupadd and useradd, and
// removed (with userdel and groupdel) when the object goes, also when the
// test fails. And programs run as such a user, with a umask of the test's
// choice, optionally under another host name (a private UTS namespace) and
// with folders bound read-only over themselves (a private mount namespace,
// gone when the program ends). All of it needs root: CanMakeUsers() says
// whether a test can run, and why not.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

namespace trevlo::test {

// Empty when this process can make users and run programs as them, else the
// reason it cannot (for GTEST_SKIP).
std::string CanMakeUsers();

// A name no other test run uses at the same time: prefix and this process's id.
std::string UniqueName(const std::string& prefix);

class TestGroup {
 public:
  explicit TestGroup(std::string name);
  ~TestGroup();
  TestGroup(const TestGroup&) = delete;
  TestGroup& operator=(const TestGroup&) = delete;

  bool made() const { return m_made; }
  const std::string& name() const { return m_name; }
  gid_t gid() const { return m_gid; }
  const std::string& error() const { return m_error; }

 private:
  std::string m_name;
  bool m_made = false;
  gid_t m_gid = 0;
  std::string m_error;
};

// A user without a home folder or login shell, with a primary group of its
// own (so that only a setgid folder gives its files another group) and
// supplementary member of the groups given.
class TestUser {
 public:
  TestUser(std::string name, const std::vector<const TestGroup*>& groups);
  ~TestUser();
  TestUser(const TestUser&) = delete;
  TestUser& operator=(const TestUser&) = delete;

  bool made() const { return m_made; }
  const std::string& name() const { return m_name; }
  uid_t uid() const { return m_uid; }
  gid_t gid() const { return m_gid; }
  const std::string& error() const { return m_error; }

 private:
  std::string m_name;
  bool m_made = false;
  uid_t m_uid = 0;
  gid_t m_gid = 0;
  std::string m_error;
};

// This process acts as the user (effective ids and groups) while the object
// lives; root again afterwards. For checks of what a user may do that run in
// the test itself.
class EffectiveUser {
 public:
  explicit EffectiveUser(const TestUser& user);
  ~EffectiveUser();
  EffectiveUser(const EffectiveUser&) = delete;
  EffectiveUser& operator=(const EffectiveUser&) = delete;

  bool ok() const { return m_ok; }

 private:
  std::vector<gid_t> m_groups;
  bool m_ok = false;
};

struct RunAs {
  const TestUser* user = nullptr;
  std::string umask = "022";
  // Not empty: the program runs in a private UTS namespace with this host name.
  std::string hostName;
  // Each bound read-only over itself in a private mount namespace.
  std::vector<std::string> readOnly;
};

// Runs the program as the user (setpriv with the user's groups), as
// RunProgram does.
ProgramResult RunProgramAs(const RunAs& as, const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment = {}, int timeoutSeconds = 60);

}  // namespace trevlo::test
