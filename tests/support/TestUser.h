// An account made for one test with useradd, without a home folder, and
// removed with its group afterwards. Needs root.
#pragma once

#include <pwd.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "tests/support/RunProgram.h"

namespace trevlo::test {

class TestUser {
 public:
  explicit TestUser(const std::string& prefix) {
    static int counter = 0;
    m_name = prefix + std::to_string(::getpid()) + "n" + std::to_string(++counter);
    // Other tests may change the account files at the same time: useradd
    // then finds them locked and is tried again.
    for (int attempt = 0; attempt < 20 && !m_made; ++attempt) {
      const auto result = RunProgram("/usr/sbin/useradd", {"--no-create-home", "--user-group", "--shell",
                                                           "/usr/sbin/nologin", m_name});
      m_made = result.exitCode == 0;
      if (!m_made) {
        const timespec pause{0, 100 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
      }
    }
    const passwd* entry = m_made ? ::getpwnam(m_name.c_str()) : nullptr;
    if (!entry) return;
    m_found = true;
    m_uid = entry->pw_uid;
    m_gid = entry->pw_gid;
  }
  ~TestUser() {
    if (!m_made) return;
    for (int attempt = 0; attempt < 20; ++attempt) {
      if (RunProgram("/usr/sbin/userdel", {m_name}).exitCode == 0) break;
      const timespec pause{0, 100 * 1000 * 1000};
      ::nanosleep(&pause, nullptr);
    }
  }
  TestUser(const TestUser&) = delete;
  TestUser& operator=(const TestUser&) = delete;

  bool Made() const { return m_found; }
  const std::string& Name() const { return m_name; }
  uid_t Uid() const { return m_uid; }
  gid_t Gid() const { return m_gid; }

 private:
  bool m_made = false;
  bool m_found = false;
  std::string m_name;
  uid_t m_uid = 0;
  gid_t m_gid = 0;
};

}  // namespace trevlo::test
