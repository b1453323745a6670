/*
 * Turns a file exception into text for the user: the cause becomes a fixed sentence, which is then
 * set into a message text supplied by the host, together with the file name and system error
 * number.
 */
#include "ErrorReporter.h"

#include "platform/MessageFormat.h"
#include "platform/TextUtil.h"
#include "platform/TreePath.h"

namespace trevlo {

// Returns string literals, so the pointer stays valid and must not be freed.
const char* FileErrorCauseText(CFileException::Cause cause) {
  switch (cause) {
    case CFileException::none: return "No error";
    case CFileException::fileNotFound: return "The file could not be located";
    case CFileException::badPath: return "All or part of the path is invalid";
    case CFileException::tooManyOpenFiles: return "The permitted number of open files was exceeded";
    case CFileException::accessDenied: return "The file could not be accessed";
    case CFileException::invalidFile: return "There was an attempt to use an invalid file handle";
    case CFileException::removeCurrentDir: return "The current working directory cannot be removed";
    case CFileException::directoryFull: return "There are no more directory entries";
    case CFileException::badSeek: return "There was an error trying to set the file pointer";
    case CFileException::hardIO: return "There was a hardware error";
    case CFileException::sharingViolation: return "There was a sharing violation";
    case CFileException::lockViolation: return "There was an attempt to lock a region that was already locked";
    case CFileException::diskFull: return "The disk is full";
    case CFileException::endOfFile: return "The end of file was reached";
    // Leaves the switch for the general text below, which also serves a value outside the
    // enumeration.
    case CFileException::genericException: break;
  }
  return "An unspecified error occurred";
}

// With the text "%1: %2 (%3)", the file a.csv, cause fileNotFound and system error 2, the result
// is "a.csv: The file could not be located (2)".
std::string FormatFileErrorReport(const std::string& text, const CFileException& error) {
  // A file the tree's rules refused is reported with why, not with the
  // cause's general text.
  return FormatInserts(text, {error.m_strFileName,
                              IsRefusal(error) ? RefusalReason(error) : std::string(FileErrorCauseText(error.m_cause)),
                              Format("%ld", error.m_lOsError)});
}

}  // namespace trevlo
