// The manager's one report of a caught failure: a modal error box whose text
// tells what the database engine, the CSV files or anything else said.
#pragma once

#include <exception>

#include <QString>

#include "manager/ui/Prompter.h"

namespace trevlo {

// The text of the report (strings 1220 to 1223).
QString ExceptionReportText(const CLanguageModule& module, const std::exception* error);

// Shows the report with the error icon; error may be null (an unknown error).
void ReportException(const CManagerContext& context, QWidget* parent, const std::exception* error);

// For a catch block: reports whatever is in flight.
void ReportCurrentException(const CManagerContext& context, QWidget* parent);

}  // namespace trevlo
