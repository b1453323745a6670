// What kind of database file a path holds, told by its first bytes: an
// SQLite file, or a Jet or ACE file that the Windows versions of the suite
// kept their inventory in.
#pragma once

#include <string>

namespace trevlo {

enum class DatabaseFileKind { Missing, Sqlite, Jet, Ace, Other };

DatabaseFileKind KindOfDatabaseFile(const std::string& path);

// Jet or ACE.
inline bool IsJetKind(DatabaseFileKind kind) { return kind == DatabaseFileKind::Jet || kind == DatabaseFileKind::Ace; }

}  // namespace trevlo
