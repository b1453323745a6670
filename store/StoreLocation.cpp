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

}  // namespace

std::string ServerConnectionOf(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = Trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    const bool keywords = line.find('=') != std::string::npos;
    const bool uri = line.starts_with("postgresql://") || line.starts_with("postgres://");
    return keywords || uri ? line : "service=" + line;
  }
  return {};
}

CStoreLocation StoreLocationOf(const std::string& folder) {
  const std::string serverFile = folder + kServerFileName;
  struct stat info {};
  if (::stat(serverFile.c_str(), &info) != 0 && errno == ENOENT)
    return CStoreLocation::File(folder + kDatabaseFileName);
  std::ifstream in(serverFile, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return CStoreLocation::Server(in.is_open() ? ServerConnectionOf(text.str()) : std::string());
}

CStoreLocation LocationNamedBy(const std::string& text) {
  if (text.ends_with(".server")) {
    std::ifstream in(text, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return CStoreLocation::Server(in.is_open() ? ServerConnectionOf(content.str()) : std::string());
  }
  struct stat info {};
  const bool uri = text.starts_with("postgresql://") || text.starts_with("postgres://");
  if (uri || (text.find('=') != std::string::npos && ::stat(text.c_str(), &info) != 0))
    return CStoreLocation::Server(ServerConnectionOf(text));
  return CStoreLocation::File(text);
}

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
