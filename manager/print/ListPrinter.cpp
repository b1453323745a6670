/*
 * Turns a list source into painted pages on a QPrinter and runs the four printing commands around
 * it. The print dialog, the direct command and the preview all paint through PrintList, which
 * takes the page numbers from PageSequence and has CListPrintPages paint each one between its
 * Begin and End. The printer belongs to the caller, so settings a dialog leaves in it are still
 * there for the next command, and PageSequence reads them from it.
 */
#include "manager/print/ListPrinter.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QShortcut>
#include <algorithm>
#include <vector>

#include "manager/shell/CommandIds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/print/ListPrintPage.h"
#include "manager/print/ListPrintSource.h"
#include "manager/document/ManagerDoc.h"

namespace trevlo {
namespace {

// The print preview's commands in its accelerator table.
constexpr int kPreviewClose = 58112;
constexpr int kPreviewNextPage = 58114;
constexpr int kPreviewPreviousPage = 58115;

// The pages to paint, in order, copies included.
std::vector<int> PageSequence(const QPrinter& printer, int pageCount) {
  int first = 1;
  int last = pageCount;
  // A fromPage of 0 means no range was entered. On a list of 5 pages, a range of 3 to 9 is cut to
  // 3, 4, 5; a range of 7 to 9 gives first 7 and last 5, so the loop adds nothing and the result
  // is empty.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::max(first, printer.fromPage());
    if (printer.toPage() > 0) last = std::min(last, printer.toPage());
  }
  std::vector<int> pages;
  for (int page = first; page <= last; ++page) pages.push_back(page);
  if (printer.pageOrder() == QPrinter::LastPageFirst) std::reverse(pages.begin(), pages.end());

  // A printer that makes copies itself gets each page once, or the copies would multiply.
  // Otherwise pages 1 and 2 in two copies become 1 2 1 2 when collated and 1 1 2 2 when not. The
  // reversal above comes first, so last page first and collated gives 2 1 2 1.
  const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
  std::vector<int> sequence;
  if (printer.collateCopies()) {
    for (int copy = 0; copy < copies; ++copy) sequence.insert(sequence.end(), pages.begin(), pages.end());
  } else {
    for (int page : pages) sequence.insert(sequence.end(), copies, page);
  }
  return sequence;
}

// The module's keys of the preview: next and previous page, close.
void AddPreviewKeys(QPrintPreviewDialog& dialog, const CLanguageModule& module) {
  auto* pages = dialog.findChild<QPrintPreviewWidget*>();
  if (!pages) return;
  for (const CAccelerator& accelerator : module.Accelerators(kResPrintPreview)) {
    // The dialog owns the shortcut. It is made before the command is known, so the default branch
    // deletes it again to leave the keys of other commands unbound.
    auto* shortcut = new QShortcut(accelerator.key, &dialog);
    switch (accelerator.id) {
      case kPreviewNextPage:
        QObject::connect(shortcut, &QShortcut::activated, pages,
                         [pages] { pages->setCurrentPage(pages->currentPage() + 1); });
        break;
      case kPreviewPreviousPage:
        QObject::connect(shortcut, &QShortcut::activated, pages,
                         [pages] { pages->setCurrentPage(pages->currentPage() - 1); });
        break;
      case kPreviewClose: QObject::connect(shortcut, &QShortcut::activated, &dialog, &QDialog::reject); break;
      default: delete shortcut;
    }
  }
}

}  // namespace

bool PrintList(const IListPrintSource& source, const CLanguageModule& module, QPrinter& printer) {
  CListPrintPages pages(source, module);
  const std::vector<int> sequence = PageSequence(printer, pages.PageCount());
  // Tested before the painter begins, so a range without pages starts no print job.
  if (sequence.empty()) return false;
  printer.setDocName(source.Title());
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  pages.Begin(painter);
  for (size_t i = 0; i < sequence.size(); ++i) {
    // begin has already opened the first page, so newPage is called only between pages; calling it
    // after each one would add a blank sheet at the end.
    if (i > 0 && !printer.newPage()) break;
    pages.PaintPage(painter, sequence[i]);
  }
  pages.End(painter);
  return painter.end();
}

void RunPrintCommand(PrintAction action, const IListPrintSource& source, const CLanguageModule& module,
                     QPrinter& printer, QWidget* parent) {
  switch (action) {
    case PrintAction::Setup: {
      QPageSetupDialog dialog(&printer, parent);
      dialog.exec();
      break;
    }
    case PrintAction::Print: {
      QPrintDialog dialog(&printer, parent);
      dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                        QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
      // A temporary layout supplies the upper limit of the range; PrintList lays the list out
      // again for the pages it paints.
      dialog.setMinMax(1, CListPrintPages(source, module).PageCount());
      if (dialog.exec() == QDialog::Accepted) PrintList(source, module, printer);
      break;
    }
    case PrintAction::Direct:
      // An earlier print dialog may have left a page range in the printer; direct printing takes
      // the whole list.
      printer.setPrintRange(QPrinter::AllPages);
      PrintList(source, module, printer);
      break;
    case PrintAction::Preview: {
      printer.setPrintRange(QPrinter::AllPages);
      QPrintPreviewDialog dialog(&printer, parent);
      // The preview calls this with its own target whenever it needs the pages. The captured
      // references stay valid because exec returns before they go out of scope.
      QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                       [&](QPrinter* target) { PrintList(source, module, *target); });
      AddPreviewKeys(dialog, module);
      dialog.exec();
      break;
    }
  }
}

void RunPrintCommand(PrintAction action, CTrevloInventoryManagerDoc& document,
                     CTrevloInventoryManagerListView& list, QPrinter& printer, QWidget* parent) {
  const CListViewPrintSource source(document, list);
  RunPrintCommand(action, source, document.Context().module, printer, parent);
}

}  // namespace trevlo
