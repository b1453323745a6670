/*
 * Decides whether a store is a database file or a PostgreSQL server, from a folder or from text a
 * person gives, and writes the file that names a server. Text that names a server goes through
 * ServerConnectionOf, which reduces it to one connection string. No database is opened here; the
 * result only says where it is.
 */
#include "StoreLocation.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/FileException.h"
#include "platform/TextFile.h"
#include "platform/TreePath.h"

namespace trevlo {

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsConnectionUri(const std::string& text) {
  return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

}  // namespace

std::string ServerConnectionOf(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = Trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    const bool keywords = line.find('=') != std::string::npos;
    // Text such as "host=db dbname=inv" or a URI passes unchanged, while the bare word "inventory"
    // becomes "service=inventory".
    return keywords || IsConnectionUri(line) ? line : "service=" + line;
  }
  return {};
}

namespace {

// The server a ".server" file names (none when it cannot be read).
CStoreLocation ServerFileLocation(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return CStoreLocation::Server(in.is_open() ? ServerConnectionOf(text.str()) : std::string());
}

}  // namespace

CStoreLocation StoreLocationOf(const std::string& folder) {
  const std::string serverFile = folder + kServerFileName;
  struct stat info {};
  // Only a missing server file selects the local database. Another failure, such as denied access,
  // stays a server location, so a program does not quietly switch to a different store.
  if (::stat(serverFile.c_str(), &info) != 0 && errno == ENOENT)
    return CStoreLocation::File(folder + kDatabaseFileName);
  return ServerFileLocation(serverFile);
}

CStoreLocation LocationNamedBy(const std::string& text) {
  if (text.ends_with(".server")) return ServerFileLocation(text);
  struct stat info {};
  // A path may contain "=" too, so "a=b.mdb" is taken as a file if it exists and as a connection
  // string if not.
  if (IsConnectionUri(text) || (text.find('=') != std::string::npos && ::stat(text.c_str(), &info) != 0))
    return CStoreLocation::Server(ServerConnectionOf(text));
  return CStoreLocation::File(text);
}

// A failure can come as false from Open or as an exception; both leave the path and the reason in
// error.
bool WriteServerFile(const std::string& folder, const std::string& connection, std::string& error) {
  CTextFileWriter writer;
  CFileException failure;
  try {
    if (!writer.Open(CTreePath(folder, kServerFileName), &failure)) {
      error = folder + kServerFileName + ": " + failure.what();
      return false;
    }
    writer.WriteString("# The inventory server (a libpq connection string or service name).\n" + connection + "\n");
    writer.Commit();
    return true;
  } catch (const std::exception& e) {
    error = folder + kServerFileName + ": " + e.what();
    return false;
  }
}

}  // namespace trevlo
