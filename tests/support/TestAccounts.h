// A real user or group made for one test with useradd or groupadd, removed
// with userdel or groupdel afterwards. Only root can make them: Made() is
// false elsewhere, and the test skips.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

#include "tests/support/RunProgram.h"

namespace trevlo::test {

class TestGroup {
 public:
  explicit TestGroup(const std::string& stem) : m_name(stem + std::to_string(::getpid())) {
    if (::geteuid() != 0 || RunProgram("/usr/sbin/groupadd", {m_name}).exitCode != 0) return;
    if (const group* entry = ::getgrnam(m_name.c_str())) m_gid = entry->gr_gid, m_made = true;
  }
  ~TestGroup() {
    if (m_made) RunProgram("/usr/sbin/groupdel", {m_name});
  }
  TestGroup(const TestGroup&) = delete;
  TestGroup& operator=(const TestGroup&) = delete;

  bool Made() const { return m_made; }
  const std::string& Name() const { return m_name; }
  gid_t Gid() const { return m_gid; }

 private:
  std::string m_name;
  gid_t m_gid = 0;
  bool m_made = false;
};

// An account without home folder or login shell, in a group of its own.
class TestUser {
 public:
  explicit TestUser(const std::string& stem) : m_name(stem + std::to_string(::getpid())) {
    if (::geteuid() != 0 ||
        RunProgram("/usr/sbin/useradd", {"--no-create-home", "--user-group", "--shell", "/usr/sbin/nologin", m_name})
                .exitCode != 0)
      return;
    if (const passwd* entry = ::getpwnam(m_name.c_str())) m_uid = entry->pw_uid, m_gid = entry->pw_gid, m_made = true;
  }
  ~TestUser() {
    if (m_made) RunProgram("/usr/sbin/userdel", {m_name});
  }
  TestUser(const TestUser&) = delete;
  TestUser& operator=(const TestUser&) = delete;

  bool Made() const { return m_made; }
  const std::string& Name() const { return m_name; }
  uid_t Uid() const { return m_uid; }
  gid_t Gid() const { return m_gid; }

 private:
  std::string m_name;
  uid_t m_uid = 0;
  gid_t m_gid = 0;
  bool m_made = false;
};

}  // namespace trevlo::test
