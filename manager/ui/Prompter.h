// Message boxes of the manager. Every dialog and operation asks through this
// interface, so tests can answer in place of an operator.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace trevlo {

class CLanguageModule;

enum class MessageIcon { Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

class IPrompter {
 public:
  virtual ~IPrompter() = default;
  // A modal box with the caption, text, icon and buttons given; the button pressed.
  virtual MessageAnswer Show(QWidget* parent, const QString& caption, const QString& text, MessageIcon icon,
                             MessageButtons buttons) = 0;
};

// Qt's message box.
class CMessageBoxPrompter final : public IPrompter {
 public:
  MessageAnswer Show(QWidget* parent, const QString& caption, const QString& text, MessageIcon icon,
                     MessageButtons buttons) override;
};

// What the manager's dialogs and operations share: the language module and
// the way to ask the operator.
struct CManagerContext {
  const CLanguageModule& module;
  IPrompter& prompter;

  // String id of the module, with its inserts, under the product title
  // (string 57344).
  MessageAnswer Message(QWidget* parent, int id, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok,
                        const QStringList& arguments = {}) const;
  // A text of the program's own under the product title.
  MessageAnswer MessageText(QWidget* parent, const QString& text, MessageIcon icon,
                            MessageButtons buttons = MessageButtons::Ok) const;
};

}  // namespace trevlo
