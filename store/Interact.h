// The abstract inventory store: the central settings, the catalog rules and
// the ten operations through which a computer's record is loaded and saved.
// The CSV store and the database store implement it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"
#include "platform/DebugLog.h"
#include "store/AccessLog.h"
#include "store/Application.h"
#include "store/Computer.h"
#include "store/ErrorReporter.h"

namespace trevlo {

enum StoreKind { kStoreNone = 0, kStoreDatabase = 1, kStoreCsv = 2 };

class CInteract {
 public:
  CInteract(IDebugLog& log, IErrorReporter& reporter) : m_log(log), m_reporter(reporter) {}
  CInteract(const CInteract&) = delete;
  CInteract& operator=(const CInteract&) = delete;
  virtual ~CInteract() = default;

  // folder ends in a separator; it is remembered exactly as given.
  virtual bool Open(const std::string& folder);
  virtual bool IsOpen() const { return false; }
  virtual void Close() {}
  virtual bool UpdateComputer(const CComputer&) { return false; }
  virtual bool AddAccessLog(const CAccessLog&) { return false; }
  virtual int GetKind() const { return kStoreNone; }
  virtual bool LoadSettings() { return false; }
  virtual Date GetLastInventoryDate(const std::string&) { return kNeverDate; }
  virtual bool LoadApplications(CApplicationList&) { return false; }

  const std::string& GetFolder() const { return m_folder; }

  // Central settings.
  long GetFrequency() const { return m_frequency; }
  bool IsVisible() const { return m_visible; }
  bool IsErrorShown() const { return m_error; }
  bool IsCheckIP() const { return m_checkIP; }
  bool IsCheckGraphics() const { return m_checkGraphics; }
  bool IsCheckPrinters() const { return m_checkPrinters; }
  bool IsCheckFileVersion() const { return m_checkFileVersion; }
  bool IsCheckPackages() const { return m_checkPackages; }
  bool IsLogAccess() const { return m_logAccess; }
  bool IsCheckProcesses() const { return m_checkProcesses; }
  const std::string& GetProcesses() const { return m_processes; }
  const std::string& GetSearchUnknownApps() const { return m_searchUnknownApps; }
  const std::string& GetExcludeFolder() const { return m_excludeFolder; }
  int32_t GetUnknownAppID() const { return m_unknownAppID; }

  // True when the file's extension (after its last ".", lower-cased) is one
  // of the SearchUnkownApps elements.
  bool IsUnknownApplication(std::string_view fileName) const;
  // True when one of the SearchUnkownApps elements is the package source's
  // kind ("dpkg", "rpm", "flatpak", "snap"): its packages that match no
  // catalog entry are recorded as Unknown.
  bool IsUnknownPackageSource(std::string_view kind) const;
  // True when the lower-cased path contains one of the ExcludeFolder elements.
  bool IsExcludedFolder(std::string_view path) const;

  // The settings rule: one Config row by name; unknown names are ignored.
  void ApplySettingRow(std::string_view name, long intValue, const std::string& textValue);
  // The catalog rule: the "Unknown" row sets UnknownAppID, any other row is
  // appended.
  void ApplyCatalogRow(CApplicationList& list, CApplication row);

 protected:
  IDebugLog& m_log;
  IErrorReporter& m_reporter;
  std::string m_folder;

 private:
  long m_frequency = 1;
  bool m_visible = true;
  bool m_error = true;
  bool m_checkIP = true;
  bool m_checkGraphics = true;
  bool m_checkPrinters = true;
  bool m_checkFileVersion = false;
  // Off unless the store has the row: an older store reads no packages.
  bool m_checkPackages = false;
  bool m_logAccess = true;
  bool m_checkProcesses = false;
  std::string m_processes;
  std::string m_searchUnknownApps;
  std::string m_excludeFolder;
  // The two lists split once, when their row is read: the scan asks about
  // every file and every folder.
  std::vector<std::string> m_unknownExtensions;
  std::vector<std::string> m_excludedFragments;
  int32_t m_unknownAppID = 0;
};

}  // namespace trevlo
