#include "manager/ui/DateText.h"

#include <QDateTime>

namespace trevlo {

QString ShortDateFormat(const QLocale& locale) {
  QString format = locale.dateFormat(QLocale::ShortFormat);
  // Some locales write a two-digit year ("M/d/yy"); the inventory spans decades.
  if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return format;
}

QString ShownDate(const QDate& date, const QLocale& locale) { return locale.toString(date, ShortDateFormat(locale)); }

QString ShownDate(const std::string& stored, const QLocale& locale) {
  const QString text = QString::fromStdString(stored);
  const QString trimmed = text.trimmed();
  if (trimmed.size() == 10) {
    const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid()) return ShownDate(date, locale);
  } else if (trimmed.size() == 19) {
    const QDateTime moment = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (moment.isValid())
      return ShownDate(moment.date(), locale) + QLatin1Char(' ') +
             locale.toString(moment.time(), locale.timeFormat(QLocale::ShortFormat));
  }
  return text;
}

}  // namespace trevlo
