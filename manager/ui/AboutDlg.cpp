/*
 * Fills the labels of the about box once, in the constructor: the title from the language module,
 * the build text from the program file's version and the compile date, and the rest from a
 * HostFacts object that lives only for that time. Texts are put together as std::string by Format
 * and turned into QString at the end.
 */
#include "manager/ui/AboutDlg.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLocale>

#include "hostfacts/HostFacts.h"
#include "manager/ui/AboutDlgIds.h"
#include "manager/ui/DateText.h"
#include "manager/shell/CommandIds.h"
#include "manager/ui/LanguageModule.h"
#include "platform/FileVersionInfo.h"
#include "platform/TextUtil.h"
#include "store/Computer.h"

namespace trevlo {
namespace {

// A label missing from the template is skipped, so a layout may leave out a line.
void SetText(CTemplateDialog& dialog, int id, const QString& text) {
  if (auto* label = dialog.Control<QLabel>(id)) label->setText(text);
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// An unknown path gives the "not available" text without a date. A file whose version cannot be
// read, or is empty, gives the same text in place of the version but keeps the date.
QString BuildText(const QString& programPath) {
  if (programPath.isEmpty()) return Text(Format("Build %s", kNotAvailable));
  CFileVersionInfo version;
  std::string fixed = version.LoadFile(programPath.toStdString()) ? version.FixedVersion() : std::string();
  if (fixed.empty()) fixed = kNotAvailable;
  return Text(Format("Build %s, ", fixed.c_str())) + ProgramBuildDate();
}

QString ProgramBuildDate() {
  // The compiler's "Mmm dd yyyy", read in English whatever the locale.
  const QString compiled = QString::fromLatin1(__DATE__).simplified();
  // __DATE__ pads a one-digit day with a second space; simplified() has reduced that to one, so
  // "Jan  5 2024" arrives as "Jan 5 2024" and fits this pattern. Text that does not parse is shown
  // as compiled.
  const QDate date = QLocale::c().toDate(compiled, QStringLiteral("MMM d yyyy"));
  return date.isValid() ? ShownDate(date) : compiled;
}

CAboutDlg::CAboutDlg(const CManagerContext& context, const QString& programPath, QWidget* parent)
    : CTemplateDialog(context, about_dlg_ids::kTemplate, parent) {
  using namespace about_dlg_ids;
  // Must be paired with restoreOverrideCursor at the end, as Qt keeps override cursors on a stack.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SetText(*this, kTitle, context.module.String(kStringAppTitle));
  SetText(*this, kBuild, BuildText(programPath));
  HostFacts facts;
  SetText(*this, kSystem,
          Text(Format("%s %s %s", facts.getOSName(), facts.getOSVersion(), facts.getOSComment())));
  SetText(*this, kProcessors,
          Text(Format("%lu %s %s", static_cast<unsigned long>(facts.getCpuNumber()), facts.getCpuVendor(),
                      facts.getCpuName())));
  // Shifting by 20 bits turns bytes into whole megabytes, rounding down: 8589934592 gives 8192.
  SetText(*this, kTotalMemory, Text(Format("%lu MB", facts.getTotalRAM() >> 20)));
  SetText(*this, kAvailableMemory, Text(Format("%lu MB", facts.getAvailableRAM() >> 20)));
  // What programs can still commit (free memory and free swap), not the
  // process's address space, which is 128 TiB on a 64-bit system.
  SetText(*this, kAvailableVirtual,
          Text(Format("%lu MB", (facts.getAvailableRAM() + facts.getAvailablePageFile()) >> 20)));
  QApplication::restoreOverrideCursor();
}

}  // namespace trevlo
