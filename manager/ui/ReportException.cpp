/*
 * Turns a caught exception into a text of the language module and shows it in an error box.
 * ReportCurrentException recovers the exception in flight, ReportException shows it, and
 * ExceptionReportText picks the wording by the exception's dynamic type.
 */
#include "manager/ui/ReportException.h"

#include "manager/document/Operators.h"
#include "manager/ui/LanguageModule.h"
#include "platform/FileException.h"
#include "store/DaoException.h"
#include "store/ErrorReporter.h"

namespace trevlo {
namespace {

enum : int {
  kCsvFileReport = 1220,
  kEngineReport = 1221,
  kStatusReport = 1222,
  kGeneralReport = 1223,
  kLastAdministratorReport = 1290,
  kBusyReport = 1291,
};

QString Number(long long value) { return QString::number(value); }

}  // namespace

QString ExceptionReportText(const CLanguageModule& module, const std::exception* error) {
  // A null error passes through these casts as null and ends at the general report.
  if (dynamic_cast<const CLastAdministratorError*>(error)) return module.String(kLastAdministratorReport);
  if (const auto* dao = dynamic_cast<const CDaoException*>(error)) {
    // Another program (an agent, the import) holds the database: nothing is broken.
    if (dao->m_kind == CDaoException::Kind::Busy) return module.String(kBusyReport);
    if (dao->m_hasErrorInfo)
      return module.Format(kEngineReport, {QString::fromStdString(dao->m_description), Number(dao->m_code)});
    // Without engine details the status code is split into code, facility, severity and the whole
    // number. For 0x800A0005 these are 5, 10, 1 and -2146828283.
    const long code = dao->m_scode;
    const unsigned long bits = static_cast<unsigned long>(code);
    return module.Format(kStatusReport, {Number(bits & 0xFFFF), Number((bits >> 16) & 0x1FFF), Number(code < 0 ? 1 : 0),
                                         Number(code)});
  }
  if (const auto* file = dynamic_cast<const CFileException*>(error))
    return QString::fromStdString(FormatFileErrorReport(module.String(kCsvFileReport).toStdString(), *file));
  // A null error and an empty what() both read "Unknown error".
  const QString message = error && *error->what() ? QString::fromStdString(error->what()) : QStringLiteral("Unknown error");
  return module.Format(kGeneralReport, {message});
}

void ReportException(const CManagerContext& context, QWidget* parent, const std::exception* error) {
  context.MessageText(parent, ExceptionReportText(context.module, error), MessageIcon::Error);
}

void ReportCurrentException(const CManagerContext& context, QWidget* parent) {
  // Rethrowing gives the exception its type back. It needs an exception being handled: called
  // outside a catch block, the bare throw ends the program.
  try {
    throw;
  } catch (const std::exception& error) {
    ReportException(context, parent, &error);
  } catch (...) {
    ReportException(context, parent, nullptr);
  }
}

}  // namespace trevlo
