// What every page of the device sheet shares: the template it is built from,
// its four inputs (database, device record, operator's level, wizard or not),
// the modified flag, the group caption and the device kind's icon.
#pragma once

#include <QString>
#include <QWidget>
#include <initializer_list>
#include <string>

#include "manager/document/AccessLevel.h"
#include "manager/ui/Prompter.h"

namespace trevlo {

class IDatabase;
struct CComputer;

// The pages' templates in the language module.
enum PageTemplate : int {
  kDlgPageHardware = 509,
  kDlgPageNetwork = 510,
  kDlgPageOs = 511,
  kDlgPageGeneral = 512,
  kDlgPageDrives = 513,
  kDlgPageSoftware = 514,
  kDlgPageAccessLog = 515,
  kDlgPageGraphics = 517,
  kDlgPagePrinters = 518,
  kDlgPageManufacturer = 519,
  kDlgPageBios = 520,
  kDlgPageWarranty = 521,
  kDlgPageComments = 522,
  kDlgPageTools = 526,
  kDlgPageHistory = 535,
};

class CComputerPropPage : public QWidget {
  Q_OBJECT

 public:
  // Builds template templateId of the module; its title is the tab caption.
  CComputerPropPage(const CManagerContext& context, int templateId);

  void SetDevice(IDatabase& database, CComputer& device, int accessLevel, bool wizard);

  int TemplateId() const { return m_templateId; }
  QString Caption() const { return windowTitle(); }

  // Reads the record (and, for some pages, the database) into the controls
  // the first time it is asked. False after a database error has been
  // reported: the sheet then ends as cancelled.
  bool Initialize();
  bool IsInitialized() const { return m_initialized; }
  // The next Initialize reads the record again (a wizard page taken out and put back).
  void Uninitialize() { m_initialized = false; }
  // Each time the page becomes the one shown.
  virtual void OnSetActive() {}
  // Copies the controls into the record; false (after telling why) keeps the
  // page shown. Pages that only show do nothing.
  virtual bool SaveToRecord() { return true; }
  // The page's bit of the modified-pages mask; 0 for pages that never edit.
  virtual unsigned ModifiedBit() const { return 0; }

  bool IsModified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }

  // A control by number; null when the template lacks it.
  template <typename T = QWidget>
  T* Control(int id) const {
    return findChild<T*>(QString::number(id));
  }

 signals:
  // The page asks the sheet to end with result (the Tools page's buttons).
  void EndSheet(int result);

 protected:
  // Fills the controls; may throw a database error.
  virtual void OnInitDialog() = 0;

  // Operators of level 0 only look.
  bool ViewOnly() const { return !HasLevel(m_level, kLevelManager); }
  // The device is one the agent inventories: its collected values stay as the agent wrote them.
  bool AgentKind() const;

  // The group box (222) caption: string id with the device kind's name and
  // the device's identifier.
  void SetGroupCaption(int stringId);
  // The device kind's icon in control 257.
  void ShowKindIcon();
  void SetText(int id, const std::string& text);
  // A control's text with double quotes turned into apostrophes, as every text of the record.
  std::string Text(int id) const;
  // Edits become read-only, other controls disabled.
  void SetReadOnly(std::initializer_list<int> ids, bool readOnly);
  void LimitLength(std::initializer_list<int> ids, int length);
  // Edits that take a whole number of at most digits.
  void AcceptDigits(std::initializer_list<int> ids, int digits);
  // The number an edit holds; fallback when it is empty.
  long long Number(int id, long long fallback) const;
  // Every change of these controls sets the modified flag.
  void WatchChanges(std::initializer_list<int> ids);
  // The edits' own modification state, cleared once their values reached the record.
  void ClearEditsModified();

  const CManagerContext& m_context;
  IDatabase* m_database = nullptr;
  CComputer* m_device = nullptr;
  int m_level = 0;
  bool m_wizard = false;

 private:
  int m_templateId;
  bool m_initialized = false;
  bool m_modified = false;
};

}  // namespace trevlo
