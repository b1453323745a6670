/*
 * Keeps the manager's preferences in QSettings and turns the stored text back into numbers, lists
 * and sorts. The object itself holds just the application name: each read or write opens a
 * short-lived QSettings on the same organisation and application, so two objects made with the
 * same name share their values. The accessors put "Settings/" before the name they are given, and
 * list values get a further key part for their mode. Missing or malformed values come back as
 * empty, zero or the default, not as an error.
 */
#include "manager/ui/ManagerSettings.h"

#include <QSettings>
#include <QStringList>

namespace trevlo {
namespace {

// ListKey(3, "Widths") gives "Lists/3/Widths"; Value and SetValue then put "Settings/" in front,
// so the group must not be added here.
QString ListKey(int mode, const char* name) { return QStringLiteral("Lists/%1/%2").arg(mode).arg(QLatin1String(name)); }

}  // namespace

CManagerSettings::CManagerSettings(QString application) : m_application(std::move(application)) {}

QString CManagerSettings::Text(const char* name) const {
  QSettings settings(kSettingsOrganisation, m_application);
  return settings.value(QStringLiteral("Settings/") + name).toString();
}

void CManagerSettings::SetText(const char* name, const QString& value) {
  QSettings settings(kSettingsOrganisation, m_application);
  settings.setValue(QStringLiteral("Settings/") + name, value);
}

// A name that was never stored and a text that is no number both read as 0.
int CManagerSettings::Integer(const char* name) const {
  QSettings settings(kSettingsOrganisation, m_application);
  return settings.value(QStringLiteral("Settings/") + name, 0).toInt();
}

void CManagerSettings::SetInteger(const char* name, int value) {
  QSettings settings(kSettingsOrganisation, m_application);
  settings.setValue(QStringLiteral("Settings/") + name, value);
}

// A missing name gives an invalid QVariant, which the callers convert to an empty byte array or
// string.
QVariant CManagerSettings::Value(const QString& name) const {
  QSettings settings(kSettingsOrganisation, m_application);
  return settings.value(QStringLiteral("Settings/") + name);
}

void CManagerSettings::SetValue(const QString& name, const QVariant& value) {
  QSettings settings(kSettingsOrganisation, m_application);
  settings.setValue(QStringLiteral("Settings/") + name, value);
}

QByteArray CManagerSettings::WindowGeometry() const { return Value(QStringLiteral("Window Geometry")).toByteArray(); }

void CManagerSettings::SetWindowGeometry(const QByteArray& geometry) {
  SetValue(QStringLiteral("Window Geometry"), geometry);
}

QByteArray CManagerSettings::SplitterState() const { return Value(QStringLiteral("Splitter")).toByteArray(); }

void CManagerSettings::SetSplitterState(const QByteArray& state) { SetValue(QStringLiteral("Splitter"), state); }

// Widths are kept as "w1,w2,..." so the file stays readable; a width that is
// not a positive number ends the list there.
QList<int> CManagerSettings::ListWidths(int mode) const {
  QList<int> widths;
  // "120,80,x,60" gives {120, 80}. Stopping at the bad part, instead of skipping it, keeps 60 from
  // being taken as the width of the third column.
  for (const QString& part : Value(ListKey(mode, "Widths")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int width = part.trimmed().toInt(&ok);
    if (!ok || width <= 0) break;
    widths.append(width);
  }
  return widths;
}

void CManagerSettings::SetListWidths(int mode, const QList<int>& widths) {
  QStringList parts;
  for (int width : widths) parts.append(QString::number(width));
  SetValue(ListKey(mode, "Widths"), parts.join(QLatin1Char(',')));
}

// The sort as "column,1" (ascending) or "column,0" (descending).
std::optional<CManagerSettings::ListSort> CManagerSettings::ListSortOf(int mode) const {
  // Empty parts are kept here: an unset key splits into one empty part and fails the size test.
  // "2,0" gives column 2 descending, while "2,5" and "-1,1" give nothing. The column is not
  // compared with the number of columns a list has.
  const QStringList parts = Value(ListKey(mode, "Sort")).toString().split(QLatin1Char(','));
  if (parts.size() != 2) return std::nullopt;
  bool columnOk = false, orderOk = false;
  const int column = parts[0].trimmed().toInt(&columnOk);
  const int order = parts[1].trimmed().toInt(&orderOk);
  if (!columnOk || !orderOk || column < 0 || (order != 0 && order != 1)) return std::nullopt;
  return ListSort{column, order == 1};
}

void CManagerSettings::SetListSort(int mode, ListSort sort) {
  SetValue(ListKey(mode, "Sort"), QStringLiteral("%1,%2").arg(sort.column).arg(sort.ascending ? 1 : 0));
}

// An empty stored name counts as unset, so SetLanguage with an empty string brings the default
// back.
QString CManagerSettings::Language() const {
  const QString language = Text("Language");
  return language.isEmpty() ? QString(kDefaultLanguageModule) : language;
}

void CManagerSettings::SetLanguage(const QString& fileName) { SetText("Language", fileName); }

QString CManagerSettings::LastFolder() const { return Text("Last Folder"); }

void CManagerSettings::SetLastFolder(const QString& folder) { SetText("Last Folder", folder); }

}  // namespace trevlo
