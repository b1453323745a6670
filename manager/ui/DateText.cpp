#include "manager/ui/DateText.h"

#include <QDateTime>
#include <functional>
#include <optional>
#include <unordered_map>

#include "platform/DateTime.h"

namespace trevlo {

QString ShortDateFormat(const QLocale& locale) {
  QString format = locale.dateFormat(QLocale::ShortFormat);
  // Some locales write a two-digit year ("M/d/yy"); the inventory spans decades.
  if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return format;
}

QString ShownDate(const QDate& date, const QLocale& locale) { return locale.toString(date, ShortDateFormat(locale)); }

namespace {

// "YYYY-MM-DD HH:MM:SS" with digits where the layout has them.
bool StoredMoment(const std::string& stored) {
  if (stored.size() != 19) return false;
  for (size_t i = 0; i < stored.size(); ++i) {
    const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
    if (expected == '0' ? stored[i] < '0' || stored[i] > '9' : stored[i] != expected) return false;
  }
  return true;
}

// The texts of the days and times written so far for one locale: a list of a
// million logons has few distinct days and minutes, and writing each one
// through the locale costs far more than reading a line.
struct CWrittenMoments {
  QLocale locale;
  std::unordered_map<std::string, QString> days, times;  // a null text: not a valid day or time
};

const QString& Kept(std::unordered_map<std::string, QString>& kept, std::string part,
                    const std::function<QString()>& write) {
  auto found = kept.find(part);
  if (found != kept.end()) return found->second;
  if (kept.size() >= 100000) kept.clear();
  return kept.emplace(std::move(part), write()).first->second;
}

}  // namespace

QString ShownDate(const std::string& stored, const QLocale& locale) {
  if (StoredMoment(stored)) {
    thread_local CWrittenMoments written;
    if (!(written.locale == locale)) written = {locale, {}, {}};
    const QString& day = Kept(written.days, stored.substr(0, 10), [&] {
      const QDate date = QDate::fromString(QString::fromStdString(stored.substr(0, 10)), QStringLiteral("yyyy-MM-dd"));
      return date.isValid() ? ShownDate(date, locale) : QString();
    });
    const QString& time = Kept(written.times, stored.substr(11), [&] {
      const QTime moment = QTime::fromString(QString::fromStdString(stored.substr(11)), QStringLiteral("HH:mm:ss"));
      return moment.isValid() ? locale.toString(moment, locale.timeFormat(QLocale::ShortFormat)) : QString();
    });
    if (!day.isNull() && !time.isNull()) return day + QLatin1Char(' ') + time;
    return QString::fromStdString(stored);  // as the general reading below finds it
  }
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
