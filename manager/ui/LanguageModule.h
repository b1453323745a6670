// The loaded language module: every text, menu, accelerator table, toolbar,
// dialog layout, icon and bitmap the manager shows, looked up by number.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QLibrary>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace trevlo {

// One entry of a menu: a command, a separator or a popup with its items.
struct CMenuItem {
  int id = 0;  // the command; 0 for a separator or a popup
  QString text;
  bool separator = false;
  std::vector<CMenuItem> items;  // a popup's entries

  bool IsPopup() const { return !separator && id == 0; }
};

struct CAccelerator {
  QKeySequence key;
  int id = 0;
};

struct CToolbarLayout {
  std::vector<int> buttons;  // left to right; 0 is a gap
  QPixmap bitmap;            // 16x16 images, one per command in that order
};

class CLanguageModule {
 public:
  CLanguageModule() = default;
  ~CLanguageModule();
  CLanguageModule(const CLanguageModule&) = delete;
  CLanguageModule& operator=(const CLanguageModule&) = delete;

  // Loads the module file and takes its resources; false (with the reason)
  // when it cannot be loaded or holds no resources.
  bool Load(const QString& path, QString* error = nullptr);
  bool IsLoaded() const { return !m_root.isEmpty(); }
  // The file name the module was loaded from, without folder.
  QString FileName() const { return m_fileName; }

  // The module's GetSupportedLanguage; empty when it has none.
  QString DisplayName() const;
  // The module's language ("fr_FR"), for Qt's own translations.
  QString LocaleName() const { return m_locale; }

  // A string by number; empty when the module lacks it.
  QString String(int id) const;
  bool HasString(int id) const { return m_strings.count(id) != 0; }
  // The string with %1, %2 … replaced by the arguments.
  QString Format(int id, const QStringList& arguments) const;
  // Every number of the string table, ascending.
  std::vector<int> StringIds() const;

  // A menu's popups; empty when the module lacks it.
  std::vector<CMenuItem> Menu(int id) const;
  std::vector<CAccelerator> Accelerators(int id) const;
  CToolbarLayout Toolbar(int id) const;

  // A dialog template as a new widget (parent given); null when the module
  // lacks it or it does not load.
  QWidget* LoadDialog(int id, QWidget* parent = nullptr) const;
  // Builds dialog template id into an existing widget (a dialog or a page of
  // the program's own class): its size, title and controls; false when the
  // module lacks it.
  bool LoadDialogInto(int id, QWidget* target) const;
  QIcon Icon(int id) const;
  // A bitmap at its own size; a null pixmap when the module lacks it.
  QPixmap Bitmap(int id) const;

  // The resource path of a file of the module (":/TrevloLangENG/strings.txt").
  QString ResourcePath(const QString& file) const;

 private:
  bool ReadStrings(QString* error);
  bool ReadMenus(QString* error);
  QPixmap Image(const QString& folder, int id) const;

  std::unique_ptr<QLibrary> m_library;
  QString m_fileName;
  QString m_root;  // ":/TrevloLangENG/"
  QString m_locale;
  std::map<int, QString> m_strings;
  std::map<int, std::vector<CMenuItem>> m_menus;
  std::map<int, std::vector<CAccelerator>> m_accelerators;
  std::map<int, CToolbarLayout> m_toolbars;
};

// The language's name that a module file gives, loading it for the call and
// unloading it after; empty when it does not load or lacks the export.
QString SupportedLanguageOf(const QString& path);

}  // namespace trevlo
