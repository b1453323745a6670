/*
 * Offers the language modules found in a folder by the name each one gives itself, and stores the
 * file name of the chosen one in the settings. The constructor builds the list and OnOK reads the
 * choice back from the line's user data, so the two must agree on the role used.
 */
#include "manager/ui/LanguageDlg.h"

#include <QDir>
#include <QListWidget>

#include "manager/ui/LanguageDlgIds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/ui/ManagerSettings.h"
#include "manager/shell/CommandIds.h"

namespace trevlo {
namespace {

using namespace language_dlg_ids;

}  // namespace

CLanguageDlg::CLanguageDlg(const CManagerContext& context, CManagerSettings& settings, const QString& folder,
                           QWidget* parent)
    : CTemplateDialog(context, kTemplate, parent), m_settings(settings) {
  m_list = Control<QListWidget>(kLanguageList);
  if (!m_list) return;
  // Every module of the folder that names its language, in the order the
  // folder lists them; the others are left out.
  const QDir dir(folder);
  for (const QString& file : dir.entryList({QStringLiteral("TrevloLang*.dll")}, QDir::Files, QDir::NoSort)) {
    const QString name = SupportedLanguageOf(dir.filePath(file));
    if (name.isEmpty()) continue;
    auto* line = new QListWidgetItem(name, m_list);
    // The line shows the language's name but carries the file name, which is what OnOK stores.
    line->setData(Qt::UserRole, file.left(254));
  }
  // The first line is chosen beforehand, so OK works at once; with an empty list OK does nothing.
  if (m_list->count() > 0) m_list->setCurrentRow(0);
}

void CLanguageDlg::OnOK() {
  QListWidgetItem* line = m_list ? m_list->currentItem() : nullptr;
  // A line can be current without being selected, so both are checked.
  if (!line || !line->isSelected()) return;  // nothing chosen: the dialog stays
  m_settings.SetLanguage(line->data(Qt::UserRole).toString());
  m_context.Message(this, kChangedAtNextStart, MessageIcon::Information);
  EndOK();
}

void ShowLanguageDialog(const CManagerContext& context, CManagerSettings& settings, const QString& folder,
                        QWidget* parent) {
  CLanguageDlg dialog(context, settings, folder, parent);
  dialog.exec();
}

}  // namespace trevlo
