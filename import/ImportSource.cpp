/*
 * Opens whatever the given path names as a database to read from: a server inventory, an SQLite
 * file, or a Jet file converted into a temporary SQLite copy. The constructor picks the case, and
 * Close drops the database before the copy's folder is removed.
 */
#include "import/ImportSource.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "store/DatabaseFileKind.h"
#include "store/SqliteDatabase.h"
#include "store/StoreLocation.h"

namespace trevlo {
namespace {

// A new folder of this process's own (mode 0700) for the copy.
std::string MakeCopyFolder() {
  std::error_code error;
  // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
  // afterwards.
  std::string pattern = (std::filesystem::temp_directory_path(error) / "trevlo-import.XXXXXX").string();
  if (error || !::mkdtemp(pattern.data()))
    throw CDaoException(0, "Cannot make a temporary folder for the copy of the Jet database.");
  return pattern;
}

}  // namespace

CImportSource::CImportSource(const std::string& path) {
  // A ".server" file or a connection string names another server inventory.
  if (const CStoreLocation location = LocationNamedBy(path); location.IsServer()) {
    m_database = DefaultDatabaseEngine().OpenDatabase(location, false, true);
    return;
  }
  if (!IsJetKind(KindOfDatabaseFile(path))) {
    m_database = CSqliteEngine().OpenSource(path);
    return;
  }
  m_jet = true;
  m_copyFolder = MakeCopyFolder();
  try {
    const std::string copy = m_copyFolder + "/TrevloInventory.sqlite";
    m_dateWarnings = ConvertJetFile(path, *CSqliteEngine().CreateDatabase(copy, ""));
    try {
      m_database = CSqliteEngine().OpenSource(copy);
    } catch (const CDaoException& error) {
      // Told of the file the user named, not of the copy.
      if (error.m_kind != CDaoException::Kind::NotADatabase) throw;
      // Keeps the message from the space after the quoted file name on. If no such place is found,
      // npos + 1 wraps to 0 and the whole message follows the path.
      const std::string said = error.what();
      throw CDaoException(error.m_code, "'" + path + "'" + said.substr(said.find("' ") + 1), error.m_kind);
    }
  } catch (...) {
    // A constructor that throws gets no destructor call, so the folder has to be removed here.
    RemoveCopy();
    throw;
  }
}

CImportSource::~CImportSource() { Close(); }

void CImportSource::Close() {
  if (m_database) m_database->Close();
  m_database.reset();
  RemoveCopy();
}

void CImportSource::RemoveCopy() {
  if (m_copyFolder.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(m_copyFolder, ignored);
  // Clearing the name makes a second call, such as the destructor's after Close, do nothing.
  m_copyFolder.clear();
}

}  // namespace trevlo
