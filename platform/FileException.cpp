/*
 * Builds the file layer's exceptions, composing the text in the constructor so that what() only
 * returns it. FromErrno sorts the error number into a cause and keeps the number itself beside it.
 */
#include "FileException.h"

#include <cerrno>
#include <cstring>

namespace trevlo {

CFileException::CFileException(Cause cause, long osError, std::string fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {
  // Reads the member because fileName has been moved from. An osError of 0 gets a fixed text, as
  // strerror(0) would describe a success.
  m_what = m_strFileName + ": " + (osError ? std::strerror(static_cast<int>(osError)) : "file error");
}

CFileException::CFileException(Cause cause, long osError, std::string fileName, const std::string& message)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {
  m_what = m_strFileName + ": " + message;
}

CFileException::Cause CFileException::CauseFromErrno(int error) {
  // Several numbers share one cause, so ENOSPC and EDQUOT both give diskFull; m_lOsError still
  // tells them apart. No number gives endOfFile, since a read at the end of a file sets no errno.
  switch (error) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EXDEV: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return removeCurrentDir;
    case EMLINK: return directoryFull;
    case ESPIPE:
    case EOVERFLOW: return badSeek;
    case EIO:
    case ENXIO:
    case ENODEV: return hardIO;
    case EAGAIN: return sharingViolation;
    case EDEADLK:
    case ENOLCK: return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return genericException;
  }
}

CFileException CFileException::FromErrno(int error, const std::string& fileName) {
  return CFileException(CauseFromErrno(error), error, fileName);
}

}  // namespace trevlo
