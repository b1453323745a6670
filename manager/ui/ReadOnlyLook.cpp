/*
 * Switches a text edit between read-only and editable and recolours its background to match.
 */
#include "manager/ui/ReadOnlyLook.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace trevlo {

bool SetReadOnlyLook(QWidget* edit, bool readOnly) {
  if (auto* line = qobject_cast<QLineEdit*>(edit)) line->setReadOnly(readOnly);
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) plain->setReadOnly(readOnly);
  else if (auto* text = qobject_cast<QTextEdit*>(edit)) text->setReadOnly(readOnly);
  else return false;
  QPalette palette = edit->palette();
  // The colours come from the application's palette, not from the edit's own, which may still hold
  // the grey of an earlier call; that is how switching back restores the normal background.
  const QPalette standard = QApplication::palette(edit);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::Base,
                     readOnly ? standard.color(group, QPalette::Window) : standard.color(group, QPalette::Base));
  edit->setPalette(palette);
  return true;
}

}  // namespace trevlo
