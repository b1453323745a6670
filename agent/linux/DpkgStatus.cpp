/*
 * Parses dpkg's status text in one pass and appends the packages whose files are installed. The
 * fields of the current stanza are kept as views into the text until a blank line or the end of
 * the text, where finish checks them and makes a package. Packages gather in a vector of their own
 * and move to the caller's on success and on damage alike. CDpkgStatus::Read loads the file and
 * logs what went wrong.
 */
#include "DpkgStatus.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/linux/WholeFile.h"

namespace trevlo {

namespace {

// The states dpkg leaves a package's files on the computer in.
bool FilesInstalled(std::string_view status) {
  // "want flag state": the state is the last word.
  const size_t blank = status.rfind(' ');
  // "install ok installed" gives "installed"; a status without a blank is taken whole.
  const std::string_view state = blank == std::string_view::npos ? status : status.substr(blank + 1);
  return state != "not-installed" && state != "config-files" && state != "half-installed";
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

struct Stanza {
  size_t line = 0;  // where it began
  std::string_view package, status, version, size;
  bool empty() const { return line == 0; }
};

}  // namespace

bool ParseDpkgStatus(std::string_view text, std::vector<CInstalledPackage>& packages, std::string& problem) {
  std::vector<CInstalledPackage> read;
  Stanza stanza;
  size_t lineNumber = 0;
  // Hands over the packages finished so far and returns false, so that a caller can return its
  // result directly.
  const auto fail = [&](size_t line, const std::string& why) {
    problem = "line " + std::to_string(line) + ": " + why;
    packages.insert(packages.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    return false;
  };
  // A finished stanza; false with problem set when it is incomplete.
  const auto finish = [&]() -> bool {
    // Several blank lines in a row, or blank lines at the start, end up here with nothing to
    // finish.
    if (stanza.empty()) return true;
    const size_t at = stanza.line;
    if (stanza.package.empty()) return fail(at, "a package without its Package field");
    if (stanza.status.empty()) return fail(at, "package " + std::string(stanza.package) + " without its Status field");
    // Version and size are checked for installed packages only; a removed package may lack them
    // and is dropped without an error.
    if (FilesInstalled(stanza.status)) {
      if (stanza.version.empty())
        return fail(at, "package " + std::string(stanza.package) + " without its Version field");
      uint64_t kib = 0;
      if (!stanza.size.empty()) {
        const auto [end, error] = std::from_chars(stanza.size.data(), stanza.size.data() + stanza.size.size(), kib);
        // The number must fill the field: "12k" parses as 12 but stops before the end. A missing
        // size is no damage and counts as 0.
        if (error != std::errc() || end != stanza.size.data() + stanza.size.size())
          return fail(at, "package " + std::string(stanza.package) + " with an Installed-Size that is no number");
      }
      // KiB to bytes: an Installed-Size of 12 becomes 12288.
      read.push_back({std::string(stanza.package), std::string(stanza.version), kib * 1024});
    }
    stanza = Stanza();
    return true;
  };
  size_t position = 0;
  while (position < text.size()) {
    ++lineNumber;
    const size_t end = text.find('\n', position);
    // The last line needs its newline too; without it the stanza being read is given up, as its
    // last value may be incomplete.
    if (end == std::string_view::npos)
      return fail(lineNumber, "the file ends inside a line (cut short?)");
    const std::string_view line = text.substr(position, end - position);
    position = end + 1;
    if (line.find('\0') != std::string_view::npos) return fail(lineNumber, "a line holding a NUL byte");
    // Tested before the continuation lines: a line of blanks alone also starts with a blank, but
    // ends the stanza.
    if (Trimmed(line).empty()) {
      if (!finish()) return false;
      continue;
    }
    // Skipped whole, so that a colon in a long description is not taken for a field.
    if (line.front() == ' ' || line.front() == '\t') {
      if (stanza.empty()) return fail(lineNumber, "a continuation line outside a package");
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return fail(lineNumber, "a line that is no field");
    const std::string_view name = line.substr(0, colon);
    if (name.find_first_of(" \t") != std::string_view::npos) return fail(lineNumber, "a line that is no field");
    // Whichever field comes first begins the stanza, even one that is not kept.
    if (stanza.empty()) stanza.line = lineNumber;
    const std::string_view value = Trimmed(line.substr(colon + 1));
    if (name == "Package") stanza.package = value;
    else if (name == "Status") stanza.status = value;
    else if (name == "Version") stanza.version = value;
    else if (name == "Installed-Size") stanza.size = value;
  }
  // The last stanza may end with the text instead of a blank line.
  if (!finish()) return false;
  packages.insert(packages.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  return true;
}


void CDpkgStatus::Read(std::vector<CInstalledPackage>& packages, IDebugLog& log) {
  std::string text;
  if (!ReadWholeFile(m_path, text)) {
    if (errno == ENOENT) log.Printf("\tNo dpkg database <%s>.\n", m_path.c_str());
    else log.Printf("\tThe dpkg database <%s> cannot be read: %s\n", m_path.c_str(), std::strerror(errno));
    return;
  }
  // The vector may already hold packages, so the log counts from here.
  const size_t before = packages.size();
  std::string problem;
  if (!ParseDpkgStatus(text, packages, problem))
    log.Printf("\tThe dpkg database <%s> is damaged at %s; the %zu package(s) before it are kept.\n", m_path.c_str(),
               problem.c_str(), packages.size() - before);
}

}  // namespace trevlo
