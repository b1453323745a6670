/*
 * Turns rows of settings and catalog entries into the state an agent works by, and answers
 * questions about files, packages and folders from it. ApplySettingRow has to see the list
 * settings before the Is... methods are asked, since an empty list makes each of them answer
 * false.
 */
#include "Interact.h"

#include "platform/TextUtil.h"

namespace trevlo {

namespace {

// A list setting's elements; an empty list has none (where a split would
// give one empty element, which occurs in every path).
std::vector<std::string> SplitList(const std::string& list) {
  return list.empty() ? std::vector<std::string>() : Split(list, ',');
}

}  // namespace

bool CInteract::Open(const std::string& folder) {
  m_folder = folder;
  return false;
}

// The elements are lower-cased already, so an element equals the lower-cased
// extension exactly when it equals the extension without regard to case.
bool CInteract::IsUnknownApplication(std::string_view fileName) const {
  if (m_unknownExtensions.empty()) return false;
  const size_t dot = fileName.rfind('.');
  // A name without a dot has no extension and never matches; "a.tar.gz" is judged by "gz" alone.
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = fileName.substr(dot + 1);
  for (const std::string& element : m_unknownExtensions)
    if (EqualsNoCase(element, extension)) return true;
  return false;
}

// Package sources share the list with file extensions, so "exe,dpkg" covers both .exe files and
// dpkg packages.
bool CInteract::IsUnknownPackageSource(std::string_view kind) const {
  for (const std::string& element : m_unknownExtensions)
    if (EqualsNoCase(element, kind)) return true;
  return false;
}

bool CInteract::IsExcludedFolder(std::string_view path) const {
  if (m_excludedFragments.empty()) return false;
  // The fragments are stored in lower case, so the path must be too. A fragment matches anywhere:
  // "temp" also excludes "/home/Templates".
  const std::string lower = ToLowerAscii(path);
  for (const std::string& element : m_excludedFragments)
    if (lower.find(element) != std::string::npos) return true;
  return false;
}

void CInteract::ApplySettingRow(std::string_view name, long intValue, const std::string& textValue) {
  struct Flag {
    const char* name;
    bool CInteract::*member;
  };
  // Settings that are plain switches; a new one needs only its name and member here.
  static constexpr Flag kFlags[] = {
      {"Visible", &CInteract::m_visible},           {"Error", &CInteract::m_error},
      {"CheckIP", &CInteract::m_checkIP},           {"CheckGraphics", &CInteract::m_checkGraphics},
      {"CheckPrinters", &CInteract::m_checkPrinters},
      {"CheckFileVersion", &CInteract::m_checkFileVersion},
      {"CheckPackages", &CInteract::m_checkPackages},
      {"LogAccess", &CInteract::m_logAccess},
  };
  if (EqualsNoCase(name, "Frequency")) {
    // Kept as a number of days, not reduced to true or false as the switches are.
    m_frequency = intValue;
    return;
  }
  for (const Flag& flag : kFlags) {
    if (EqualsNoCase(name, flag.name)) {
      this->*flag.member = intValue != 0;
      return;
    }
  }
  if (EqualsNoCase(name, "Processes")) {
    m_checkProcesses = intValue != 0;
    // The text is kept even when the number is 0, so m_checkProcesses must be consulted too.
    m_processes = textValue;
  } else if (EqualsNoCase(name, "SearchUnkownApps")) {
    // A 0 empties the text and so the list split from it, which also clears what an earlier row
    // had set.
    m_searchUnknownApps = intValue != 0 ? ToLowerAscii(textValue) : std::string();
    m_unknownExtensions = SplitList(m_searchUnknownApps);
  } else if (EqualsNoCase(name, "ExcludeFolder")) {
    m_excludeFolder = intValue != 0 ? ToLowerAscii(textValue) : std::string();
    m_excludedFragments = SplitList(m_excludeFolder);
  }
}

void CInteract::ApplyCatalogRow(CApplicationList& list, CApplication row) {
  // The entry named Unknown only lends its AppID and stays out of the list, so no file or package
  // can match it by name.
  if (EqualsNoCase(row.Filename, "Unknown")) {
    m_unknownAppID = row.AppID;
    return;
  }
  list.Append(std::move(row));
}

}  // namespace trevlo
