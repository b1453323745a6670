// An application of the software catalog, added, edited, or added from a
// file the agents found (dialog 503).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QString>

#include "manager/document/CatalogData.h"
#include "manager/ui/TemplateDialog.h"

namespace trevlo {

class CManagerSettings;

// A found file to add to the catalog: its name, size and version text
// ("company;product;description;version"), and its folder. An installed
// package (its path a source such as "dpkg:", no folder) has its package
// name, installed size and version.
struct CDetectedFile {
  std::string fileName;
  int64_t fileSize = 0;
  std::string descriptor;
  std::string filePath;
};

class CApplicationDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  // What the dialog does: add, edit, or add a found file.
  enum : int { kAdd = 0, kEdit = 1, kAddDetected = 2 };

  // Asks the operator for an existing file; empty when none was chosen.
  using FileChooser =
      std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>;

  // appId 0: a new application of vendorId; else that application.
  CApplicationDlg(const CManagerContext& context, const CCatalogData& catalog, CManagerSettings& settings,
                  long vendorId, long appId, QWidget* parent);
  // A new application from a found file.
  CApplicationDlg(const CManagerContext& context, const CCatalogData& catalog, CManagerSettings& settings,
                  const CDetectedFile& file, QWidget* parent);

  int Mode() const { return m_mode; }
  bool IsModified() const { return m_modified; }
  // The file choice of the browse button; Qt's file dialog by default.
  void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

 protected:
  void OnOK() override;
  void OnCancel() override;

 private:
  void Initialise(const CDetectedFile& file);
  // Every vendor, sorted by name; false (reported) when they cannot be read.
  bool FillVendors();
  void ReadApplication();
  void ShowDetectedFile(const CDetectedFile& file);
  // Selects the first vendor whose name begins with prefix (ignoring case),
  // else the first beginning with "Unknown", else none.
  void SelectVendorByName(const QString& prefix);
  void Browse();
  void AddVendor();
  void Save();
  void SetText(int id, const QString& text);
  // The text of edit id, double quotes replaced by apostrophes.
  std::string Typed(int id) const;

  CCatalogData m_catalog;
  CManagerSettings& m_settings;
  long m_vendorId = 0;
  long m_appId = 0;
  int m_mode = kAdd;
  bool m_modified = false;
  FileChooser m_chooseFile;
};

}  // namespace trevlo
