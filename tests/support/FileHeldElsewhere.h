// A file held open under the store's lock by another process (an agent or
// Ingestor that is writing or reading it) for as long as the object lives,
// or until Release().
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/TextFile.h"

namespace trevlo::test {

class FileHeldElsewhere {
 public:
  // forWriting: held as a writer holds it, else as a reader.
  FileHeldElsewhere(const std::string& path, bool forWriting) {
    if (::pipe(m_ready) != 0 || ::pipe(m_release) != 0) return;
    m_holder = ::fork();
    if (m_holder == 0) {
      CTextFileWriter writer;
      CTextFileReader reader;
      const char ok = (forWriting ? writer.Open(path) : reader.Open(path)) ? 'y' : 'n';
      (void)!::write(m_ready[1], &ok, 1);
      char byte;
      (void)!::read(m_release[0], &byte, 1);
      ::_exit(0);
    }
    char ok = 0;
    m_held = m_holder > 0 && ::read(m_ready[0], &ok, 1) == 1 && ok == 'y';
  }
  ~FileHeldElsewhere() {
    Release();
    for (int fd : {m_ready[0], m_ready[1], m_release[0], m_release[1]})
      if (fd >= 0) ::close(fd);
  }
  FileHeldElsewhere(const FileHeldElsewhere&) = delete;
  FileHeldElsewhere& operator=(const FileHeldElsewhere&) = delete;

  // True once the other process holds the file.
  bool Held() const { return m_held; }
  // The other process lets go of the file and ends.
  void Release() {
    if (m_holder <= 0) return;
    (void)!::write(m_release[1], "x", 1);
    ::waitpid(m_holder, nullptr, 0);
    m_holder = -1;
  }

 private:
  int m_ready[2] = {-1, -1}, m_release[2] = {-1, -1};
  pid_t m_holder = -1;
  bool m_held = false;
};

}  // namespace trevlo::test
