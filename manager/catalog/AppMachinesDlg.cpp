#include "manager/catalog/AppMachinesDlg.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "manager/catalog/AppMachinesDlgIds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/ui/ListColumns.h"
#include "manager/ui/ReportException.h"
#include "store/Database.h"

namespace trevlo {
namespace {

using namespace app_machines_dlg_ids;

}  // namespace

CAppMachinesDlg::CAppMachinesDlg(const CManagerContext& context, IDatabase& database, long appId, QWidget* parent)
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

    auto rows = database.OpenRecordset(
        "SELECT Results.MachineID, Hardware.UserName, Vendors.Name, Apps.Name, Apps.Version, Results.Filepath, "
        "Results.Filename, Results.Filesize, Results.Fileversion "
        "FROM (Vendors INNER JOIN Apps ON Vendors.VendorID = Apps.VendorID) "
        "INNER JOIN (Hardware INNER JOIN Results ON Hardware.MachineID = Results.MachineID) "
        "ON Apps.AppID = Results.AppID WHERE Results.AppID = ? "
        "ORDER BY Results.MachineID, Hardware.UserName, Vendors.Name, Apps.Name, Apps.Version, Results.Filename;",
        {CDbValue::Int(appId)});
    QList<QTreeWidgetItem*> items;
    for (; !rows->IsEOF(); rows->MoveNext()) {
      QStringList cells;
      for (size_t field = 0; field < rows->FieldCount(); ++field)
        cells << QString::fromStdString(FieldToText(rows->GetField(field)));
      items << new QTreeWidgetItem(cells);
    }
    rows->Close();
    list->addTopLevelItems(items);
  } catch (...) {
    ReportCurrentException(m_context, parentWidget());
    SetNotReady();
  }
}

}  // namespace trevlo
