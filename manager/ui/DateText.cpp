#include "manager/ui/DateText.h"

#include <QDateTime>
#include <optional>

#include "platform/DateTime.h"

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
  const QDateTime moment = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (moment.isValid())
    return ShownDate(moment.date(), locale) + QLatin1Char(' ') +
           locale.toString(moment.time(), locale.timeFormat(QLocale::ShortFormat));
  // A date alone, also with one-digit month or day as older agents wrote it.
  if (text.contains(QLatin1Char(':'))) return text;
  if (const std::optional<Date> day = ParseDate(stored))
    return ShownDate(QDate(static_cast<int>(day->year()), static_cast<int>(static_cast<unsigned>(day->month())),
                           static_cast<int>(static_cast<unsigned>(day->day()))),
                     locale);
  return text;
}

}  // namespace trevlo
