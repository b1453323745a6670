// Where a program's inventory database is: the SQLite file of its installed
// folder, or a PostgreSQL server named by the file TrevloInventory.server
// beside the programs (a libpq connection string or service name; never a
// password: peer, GSSAPI or certificate authentication, or ~/.pgpass).
#pragma once

#include <string>

namespace trevlo {

inline constexpr const char* kDatabaseFileName = "TrevloInventory.mdb";
inline constexpr const char* kServerFileName = "TrevloInventory.server";

struct CStoreLocation {
  enum class Kind { File, Server };

  Kind kind = Kind::File;
  // The database file (File), or the libpq connection string (Server).
  std::string target;

  CStoreLocation() = default;
  // A path names the file: every caller that had a file path keeps it.
  CStoreLocation(std::string path) : target(std::move(path)) {}
  CStoreLocation(const char* path) : target(path) {}

  static CStoreLocation File(std::string path) { return CStoreLocation(std::move(path)); }
  static CStoreLocation Server(std::string connection) {
    CStoreLocation location(std::move(connection));
    location.kind = Kind::Server;
    return location;
  }

  bool IsServer() const { return kind == Kind::Server; }
  // How messages name it: the file's path, or "server <connection>".
  std::string Text() const { return IsServer() ? "server " + target : target; }
};

// The connection string of a server file's text: its first line that is not
// blank or a "#" comment, trimmed; a bare word is a service name
// ("service=NAME"). Empty when there is none.
std::string ServerConnectionOf(const std::string& text);

// The store of the installed folder (ending in a separator): the server its
// TrevloInventory.server names, else its TrevloInventory.mdb. A server file
// that cannot be read, or names no server, is a server location with an
// empty connection, which the engine refuses with a clear error.
CStoreLocation StoreLocationOf(const std::string& folder);

// The store a person names by text: a file ending in ".server" (another
// installation's TrevloInventory.server) names the server it holds; a libpq
// URI, or a text with "=" that is no existing file, is a connection string;
// anything else is a database file's path.
CStoreLocation LocationNamedBy(const std::string& text);

// Writes folder + TrevloInventory.server naming connection (replaced whole).
// False with the reason in error when it cannot.
bool WriteServerFile(const std::string& folder, const std::string& connection, std::string& error);

}  // namespace trevlo
