// The manager's per-user settings: organisation "Trevlo Inventory Manager",
// application the program file's name without extension, group "Settings".
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace trevlo {

class CManagerSettings {
 public:
  // application: the program file's name without extension.
  explicit CManagerSettings(QString application);

  // The language module's file name; "TrevloLangENG.dll" when none is set.
  QString Language() const;
  void SetLanguage(const QString& fileName);

  int FlatView() const { return Integer("FlatView"); }
  int BiosView() const { return Integer("BIOS View"); }
  int UserView() const { return Integer("User View"); }
  void SetFlatView(int value) { SetInteger("FlatView", value); }
  void SetBiosView(int value) { SetInteger("BIOS View", value); }
  void SetUserView(int value) { SetInteger("User View", value); }

  // The main window's geometry and the splitter's state as Qt saves them;
  // empty when never saved.
  QByteArray WindowGeometry() const;
  void SetWindowGeometry(const QByteArray& geometry);
  QByteArray SplitterState() const;
  void SetSplitterState(const QByteArray& state);

  // The column widths and the sort of the list of one mode (a NodeKind).
  struct ListSort {
    int column = 0;
    bool ascending = true;
  };
  QList<int> ListWidths(int mode) const;
  void SetListWidths(int mode, const QList<int>& widths);
  std::optional<ListSort> ListSortOf(int mode) const;
  void SetListSort(int mode, ListSort sort);

  // The folder the application dialog last browsed.
  QString LastFolder() const;
  void SetLastFolder(const QString& folder);

 private:
  int Integer(const char* name) const;
  void SetInteger(const char* name, int value);
  QString Text(const char* name) const;
  void SetText(const char* name, const QString& value);

  QVariant Value(const QString& name) const;
  void SetValue(const QString& name, const QVariant& value);

  QString m_application;
};

inline constexpr const char* kDefaultLanguageModule = "TrevloLangENG.dll";
inline constexpr const char* kSettingsOrganisation = "Trevlo Inventory Manager";

}  // namespace trevlo
