// The file layer's error: what went wrong (a cause of the classic file-error
// table), the operating system's error number and the file's name.
#pragma once

#include <exception>
#include <string>

namespace trevlo {

class CFileException : public std::exception {
 public:
  enum Cause {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };

  CFileException() = default;
  CFileException(Cause cause, long osError, std::string fileName);
  // With a text of its own in place of the system's text for osError.
  CFileException(Cause cause, long osError, std::string fileName, const std::string& message);

  // The cause for an errno value of a failed open, read, write or seek.
  static Cause CauseFromErrno(int error);
  // An exception for errno as left by a failed call on fileName.
  static CFileException FromErrno(int error, const std::string& fileName);

  const char* what() const noexcept override { return m_what.c_str(); }

  Cause m_cause = none;
  long m_lOsError = 0;
  std::string m_strFileName;

 private:
  std::string m_what;
};

}  // namespace trevlo
