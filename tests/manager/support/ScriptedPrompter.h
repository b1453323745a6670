// An operator who answers message boxes from a script and remembers every
// box shown.
#pragma once

#include <deque>
#include <vector>

#include "manager/ui/Prompter.h"

namespace trevlo::test {

struct ShownMessage {
  QString caption;
  QString text;
  MessageIcon icon;
  MessageButtons buttons;
};

class ScriptedPrompter final : public IPrompter {
 public:
  // Answers in order; Yes (or Ok) when the script has run out.
  std::deque<MessageAnswer> answers;
  std::vector<ShownMessage> shown;

  MessageAnswer Show(QWidget*, const QString& caption, const QString& text, MessageIcon icon,
                     MessageButtons buttons) override {
    shown.push_back({caption, text, icon, buttons});
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    if (answers.empty()) return MessageAnswer::Yes;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // The texts shown so far.
  std::vector<QString> Texts() const {
    std::vector<QString> texts;
    for (const ShownMessage& message : shown) texts.push_back(message.text);
    return texts;
  }
};

}  // namespace trevlo::test
