#include "manager/ui/ManagerSettings.h"

#include <QSettings>

namespace trevlo {

CManagerSettings::CManagerSettings(QString application) : m_application(std::move(application)) {}

QString CManagerSettings::Text(const char* name) const {
  QSettings settings(kSettingsOrganisation, m_application);
  return settings.value(QStringLiteral("Settings/") + name).toString();
}

void CManagerSettings::SetText(const char* name, const QString& value) {
  QSettings settings(kSettingsOrganisation, m_application);
  settings.setValue(QStringLiteral("Settings/") + name, value);
}

int CManagerSettings::Integer(const char* name) const {
  QSettings settings(kSettingsOrganisation, m_application);
  return settings.value(QStringLiteral("Settings/") + name, 0).toInt();
}

void CManagerSettings::SetInteger(const char* name, int value) {
  QSettings settings(kSettingsOrganisation, m_application);
  settings.setValue(QStringLiteral("Settings/") + name, value);
}

QString CManagerSettings::Language() const {
  const QString language = Text("Language");
  return language.isEmpty() ? QString(kDefaultLanguageModule) : language;
}

void CManagerSettings::SetLanguage(const QString& fileName) { SetText("Language", fileName); }

QString CManagerSettings::LastFolder() const { return Text("Last Folder"); }

void CManagerSettings::SetLastFolder(const QString& folder) { SetText("Last Folder", folder); }

}  // namespace trevlo
