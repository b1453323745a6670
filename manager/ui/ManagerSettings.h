// The manager's per-user settings: organisation "Trevlo Inventory Manager",
// application the program file's name without extension, group "Settings".
#pragma once

#include <QString>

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

  // The folder the application dialog last browsed.
  QString LastFolder() const;
  void SetLastFolder(const QString& folder);

 private:
  int Integer(const char* name) const;
  void SetInteger(const char* name, int value);
  QString Text(const char* name) const;
  void SetText(const char* name, const QString& value);

  QString m_application;
};

inline constexpr const char* kDefaultLanguageModule = "TrevloLangENG.dll";
inline constexpr const char* kSettingsOrganisation = "Trevlo Inventory Manager";

}  // namespace trevlo
