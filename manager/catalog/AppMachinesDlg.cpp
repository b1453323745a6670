/*
 * Fills a list with the rows the catalog returns for one application, all in the constructor. The
 * headings come from one comma-separated string of the language module and decide the number of
 * columns. A failure is reported and the dialog is marked not ready.
 */
#include "manager/catalog/AppMachinesDlg.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "manager/catalog/AppMachinesDlgIds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/ui/ListColumns.h"
#include "manager/ui/ReportException.h"

namespace trevlo {
namespace {

using namespace app_machines_dlg_ids;

}  // namespace

CAppMachinesDlg::CAppMachinesDlg(const CManagerContext& context, const CCatalogData& catalog, long appId,
                                 QWidget* parent)
    : CTemplateDialog(context, kTemplate, parent) {
  try {
    auto* list = Control<QTreeWidget>(kList);
    if (!list) return;
    // One left-aligned column per comma-separated heading, as wide as the
    // heading with its trailing blanks.
    const QStringList headings = m_context.module.String(kStringColumns).split(u',');
    list->setColumnCount(static_cast<int>(headings.size()));
    list->setHeaderLabels(headings);
    list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < headings.size(); ++column)
      list->header()->resizeSection(column, list->fontMetrics().horizontalAdvance(headings[column]) + kColumnMargin);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);

    QList<QTreeWidgetItem*> items;
    // The rows are fetched before the first item is made. The items have no owner until
    // addTopLevelItems() hands them to the list in a single insertion.
    for (const TextRow& file : catalog.ApplicationFiles(appId)) {
      QStringList cells;
      for (const std::string& cell : file.cells) cells << QString::fromStdString(cell);
      items << new QTreeWidgetItem(cells);
    }
    list->addTopLevelItems(items);
  } catch (...) {
    // The report goes over the parent, as this dialog is still being constructed and is not on
    // screen.
    ReportCurrentException(m_context, parentWidget());
    SetNotReady();
  }
}

}  // namespace trevlo
