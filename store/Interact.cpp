#include "Interact.h"

#include "platform/TextUtil.h"

namespace trevlo {

bool CInteract::Open(const std::string& folder) {
  m_folder = folder;
  return false;
}

bool CInteract::IsUnknownApplication(std::string_view fileName) const {
  if (m_searchUnknownApps.empty()) return false;
  const std::string lower = ToLowerAscii(fileName);
  const size_t dot = lower.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string_view extension = std::string_view(lower).substr(dot + 1);
  for (const std::string& element : Split(m_searchUnknownApps, ','))
    if (element == extension) return true;
  return false;
}

bool CInteract::IsExcludedFolder(std::string_view path) const {
  if (m_excludeFolder.empty()) return false;
  const std::string lower = ToLowerAscii(path);
  for (const std::string& element : Split(m_excludeFolder, ','))
    if (lower.find(element) != std::string::npos) return true;
  return false;
}

void CInteract::ApplySettingRow(std::string_view name, long intValue, const std::string& textValue) {
  struct Flag {
    const char* name;
    bool CInteract::*member;
  };
  static constexpr Flag kFlags[] = {
      {"Visible", &CInteract::m_visible},           {"Error", &CInteract::m_error},
      {"CheckIP", &CInteract::m_checkIP},           {"CheckGraphics", &CInteract::m_checkGraphics},
      {"CheckPrinters", &CInteract::m_checkPrinters},
      {"CheckFileVersion", &CInteract::m_checkFileVersion},
      {"LogAccess", &CInteract::m_logAccess},
  };
  if (EqualsNoCase(name, "Frequency")) {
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
    m_processes = textValue;
  } else if (EqualsNoCase(name, "SearchUnkownApps")) {
    m_searchUnknownApps = intValue != 0 ? ToLowerAscii(textValue) : std::string();
  } else if (EqualsNoCase(name, "ExcludeFolder")) {
    m_excludeFolder = intValue != 0 ? ToLowerAscii(textValue) : std::string();
  }
}

void CInteract::ApplyCatalogRow(CApplicationList& list, CApplication row) {
  if (EqualsNoCase(row.Filename, "Unknown")) {
    m_unknownAppID = row.AppID;
    return;
  }
  list.Append(std::move(row));
}

}  // namespace trevlo
