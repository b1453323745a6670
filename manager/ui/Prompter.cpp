/*
 * Shows numbered strings of the language module in a modal Qt box and turns the pressed button
 * into a MessageAnswer. Message formats the string and hands it to MessageText, which adds the
 * title and calls whichever prompter the context holds.
 */
#include "manager/ui/Prompter.h"

#include <QMessageBox>

#include "manager/shell/CommandIds.h"
#include "manager/ui/LanguageModule.h"

namespace trevlo {

MessageAnswer CMessageBoxPrompter::Show(QWidget* parent, const QString& caption, const QString& text,
                                        MessageIcon icon, MessageButtons buttons) {
  // Indexed by the value of MessageIcon, so the order must follow that enum: Error is 2 and gives
  // Critical.
  static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning, QMessageBox::Critical,
                                            QMessageBox::Question};
  QMessageBox box(icons[static_cast<int>(icon)], caption, text,
                  buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
  // Texts carry stored names: never read as markup.
  box.setTextFormat(Qt::PlainText);
  const int pressed = box.exec();
  // An Ok box answers Ok however it was closed. In a Yes/No box whatever is not Yes counts as No.
  if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  return pressed == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

MessageAnswer CManagerContext::Message(QWidget* parent, int id, MessageIcon icon, MessageButtons buttons,
                                       const QStringList& arguments) const {
  return MessageText(parent, module.Format(id, arguments), icon, buttons);
}

MessageAnswer CManagerContext::MessageText(QWidget* parent, const QString& text, MessageIcon icon,
                                           MessageButtons buttons) const {
  return prompter.Show(parent, module.String(kStringAppTitle), text, icon, buttons);
}

}  // namespace trevlo
