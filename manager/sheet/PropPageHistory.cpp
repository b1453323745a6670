/*
 * Lists the current device's recorded changes by supplying the base list page with one line per
 * change row.
 */
#include "manager/sheet/PropPageHistory.h"

#include "manager/sheet/PropPage.h"
#include "manager/ui/LanguageModule.h"

namespace trevlo {

CComputerHistoryPropPage::CComputerHistoryPropPage(const CManagerContext& context)
    : CComputerListPropPage(context, {kDlgPageHistory, 1317, 1300, true}),
      m_texts(ModuleChangeTexts(context.module)) {}

QList<QStringList> CComputerHistoryPropPage::Lines(IDatabase& database, const std::string& device) {
  QList<QStringList> lines;
  for (const ChangeRow& row : DevicePageChanges(database, device, m_texts)) {
    QStringList cells;
    // The constructor's true drops the first heading, so starting at column 1 keeps cells under
    // their own headings.
    for (int column = 1; column < 8; ++column) cells.append(ListCell(row, column));  // without the device
    lines.append(cells);
  }
  return lines;
}

}  // namespace trevlo
