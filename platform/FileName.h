// Rules for texts that become file names (a computer name in "Hardware/<name>.csv",
// a debug log "<name>.log").
#pragma once

#include <string>
#include <string_view>

namespace trevlo {

#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
// Where a folder part ends: either slash (Windows takes both), or the colon
// of a drive ("C:name" is name in drive C's current folder).
inline constexpr std::string_view kFolderEnds = "\\/:";
#else
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kFolderEnds = "/";
#endif

// True when the name can be used as one file name inside a folder: no path
// separator of either family, no "..", no NUL. Such a name can never reach
// outside the folder it is joined to.
bool IsPlainFileName(std::string_view name);

// The folder part of a path, ending in a separator ("/opt/trevlo/agent" gives
// "/opt/trevlo/", on Windows "C:\Trevlo\Ingestor.exe" gives "C:\Trevlo\" and "C:Ingestor.exe" "C:");
// empty when the path has no separator.
std::string FolderOf(std::string_view path);

}  // namespace trevlo
