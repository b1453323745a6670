/*
 * Turns a constant table of programs, operating systems and package names into the catalog rows
 * that StarterCatalog hands out. The table holds plain string literals; the first call copies them
 * into CCatalogRow objects, numbers them in table order and keeps the list for the life of the
 * program. Later calls return that same read-only list. No database is touched here.
 */
#include "StarterCatalog.h"

namespace trevlo {

namespace {

// One line of the table. Plain pointers to literals let the whole array be constexpr; strings are
// allocated only when the rows are built.
struct Entry {
  const char* vendor;
  // Not unique: Mozilla Firefox has five lines for its file and package names, and each becomes a
  // row with its own AppID.
  const char* name;
  // Tells apart lines that share a file name: firefox-esr is listed as a program with "ESR" and as
  // a package with an empty version, and gcc-12 likewise with "12" and empty.
  const char* version;
  const char* filename;
};

// Catalog sizes are 0: any file (or package) of that name counts.
constexpr Entry kEntries[] = {
    {"Trevlo", "Unknown application", "", "Unknown"},
    // Windows programs
    {"Microsoft", "Microsoft Word", "any", "WINWORD.EXE"},
    {"Microsoft", "Microsoft Excel", "any", "EXCEL.EXE"},
    {"Microsoft", "Microsoft PowerPoint", "any", "POWERPNT.EXE"},
    {"Microsoft", "Microsoft Outlook", "any", "OUTLOOK.EXE"},
    {"Microsoft", "Microsoft Edge", "any", "msedge.exe"},
    {"Microsoft", "Remote Desktop Connection", "any", "mstsc.exe"},
    {"Mozilla", "Mozilla Firefox", "any", "firefox.exe"},
    {"Mozilla", "Mozilla Thunderbird", "any", "thunderbird.exe"},
    {"Google", "Google Chrome", "any", "chrome.exe"},
    {"Adobe", "Adobe Acrobat Reader", "any", "AcroRd32.exe"},
    {"Igor Pavlov", "7-Zip", "any", "7z.exe"},
    {"VideoLAN", "VLC media player", "any", "vlc.exe"},
    {"Simon Tatham", "PuTTY", "any", "putty.exe"},
    {"The Document Foundation", "LibreOffice", "any", "soffice.exe"},
    // Linux programs
    {"GNU", "GNU Bash", "any", "bash"},
    {"GNU", "GNU Compiler Collection", "12", "gcc-12"},
    {"GNU", "GNU Debugger", "any", "gdb"},
    {"GNU", "GNU Make", "any", "make"},
    {"GNU", "GNU tar", "any", "tar"},
    {"Perl", "Perl", "5", "perl"},
    {"Python", "Python", "3.11", "python3.11"},
    {"Git", "Git", "any", "git"},
    {"Kitware", "CMake", "any", "cmake"},
    {"SQLite", "SQLite shell", "3", "sqlite3"},
    {"OpenBSD", "OpenSSH client", "any", "ssh"},
    {"OpenBSD", "OpenSSH server", "any", "sshd"},
    {"curl", "curl", "any", "curl"},
    {"rsync", "rsync", "any", "rsync"},
    {"The Document Foundation", "LibreOffice", "any", "soffice.bin"},
    {"Mozilla", "Mozilla Firefox", "ESR", "firefox-esr"},
    {"F5", "nginx", "any", "nginx"},
    {"PostgreSQL", "PostgreSQL server", "any", "postgres"},
    {"Apache", "Apache HTTP Server", "2", "apache2"},
    // Operating systems, found by name and version rather than by file: on
    // Linux os-release's PRETTY_NAME and VERSION_ID
    {"Debian", "Debian GNU/Linux 12 (bookworm)", "12", ""},
    {"Microsoft", "Windows XP Professional", "5.1", ""},
    {"Microsoft", "Windows 2000 Professional", "5.0", ""},
    {"Microsoft", "Windows 2003 Server", "5.2", ""},
    {"Debian", "Debian GNU/Linux 11 (bullseye)", "11", ""},
    {"Debian", "Debian GNU/Linux 13 (trixie)", "13", ""},
    {"openSUSE", "openSUSE Leap 15.6", "15.6", ""},
    // Packages the system reports installed, by package name (dpkg, RPM),
    // application id (Flatpak) or snap name, any version
    {"Mozilla", "Mozilla Firefox", "", "firefox-esr"},
    {"Mozilla", "Mozilla Firefox", "", "firefox"},
    {"Mozilla", "Mozilla Firefox", "", "org.mozilla.firefox"},
    {"Mozilla", "Mozilla Thunderbird", "", "thunderbird"},
    {"Mozilla", "Mozilla Thunderbird", "", "org.mozilla.Thunderbird"},
    {"Google", "Google Chrome", "", "google-chrome-stable"},
    {"Google", "Google Chrome", "", "com.google.Chrome"},
    {"The Chromium Project", "Chromium", "", "chromium"},
    {"The Chromium Project", "Chromium", "", "org.chromium.Chromium"},
    {"The Document Foundation", "LibreOffice", "", "libreoffice-core"},
    {"The Document Foundation", "LibreOffice", "", "libreoffice"},
    {"The Document Foundation", "LibreOffice", "", "org.libreoffice.LibreOffice"},
    {"OpenBSD", "OpenSSH server", "", "openssh-server"},
    {"OpenBSD", "OpenSSH client", "", "openssh-client"},
    {"OpenBSD", "OpenSSH client", "", "openssh-clients"},
    {"PostgreSQL", "PostgreSQL server", "", "postgresql-15"},
    {"PostgreSQL", "PostgreSQL server", "", "postgresql-server"},
    {"MariaDB", "MariaDB server", "", "mariadb-server"},
    {"Oracle", "MySQL server", "", "mysql-server"},
    {"GNU", "GNU Compiler Collection", "", "gcc"},
    {"GNU", "GNU Compiler Collection", "", "gcc-12"},
    {"GNU", "GNU C++ compiler", "", "g++-12"},
    {"GNU", "GNU C++ compiler", "", "gcc-c++"},
    {"LLVM", "Clang", "", "clang-14"},
    {"LLVM", "Clang", "", "clang"},
    {"Oracle", "OpenJDK", "", "openjdk-17-jdk"},
};

}  // namespace

const std::vector<CCatalogRow>& StarterCatalog() {
  // The lambda runs at once, so the list can be filled by a loop and still be const. The language
  // initialises a local static a single time, even when several threads make the first call
  // together.
  static const std::vector<CCatalogRow> rows = [] {
    std::vector<CCatalogRow> list;
    int32_t id = 1;
    for (const Entry& e : kEntries) {
      // CheckForThisApp is not set below and keeps its default of true, so every starter entry
      // begins as one to look for.
      CCatalogRow row;
      row.Vendor = e.vendor;
      // The id follows from the position: "Unknown application" gets 1, Microsoft Word 2. A line
      // inserted above others shifts all their ids by one, while one added at the end leaves the
      // existing ids alone.
      row.Application.AppID = id++;
      row.Application.Name = e.name;
      row.Application.Version = e.version;
      row.Application.Filename = e.filename;
      row.Application.Filesize = 0;
      list.push_back(std::move(row));
    }
    return list;
  }();
  return rows;
}

}  // namespace trevlo
