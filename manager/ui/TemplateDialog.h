// A modal dialog built from a template of the language module: controls are
// looked up by their number, OK ("1") and Cancel ("2") end it through
// OnOK/OnCancel, and the caption is the product title.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "manager/ui/Prompter.h"

namespace trevlo {

class CTemplateDialog : public QDialog {
  Q_OBJECT

 public:
  CTemplateDialog(const CManagerContext& context, int templateId, QWidget* parent);

  // False when the module lacks the template (the dialog is then empty).
  bool HasTemplate() const { return m_loaded; }
  // False when the dialog could not read what it shows (reported already);
  // it then ends as cancelled as soon as it is opened.
  bool IsReady() const { return m_ready; }

  int exec() override;
  void open() override;

  // A control by number; null when the template lacks it.
  template <typename T = QWidget>
  T* Control(int id) const {
    return findChild<T*>(QString::number(id));
  }

  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }

 protected:
  // OK and Cancel; the defaults end the dialog.
  virtual void OnOK() { QDialog::accept(); }
  virtual void OnCancel() { QDialog::reject(); }
  // Ends the dialog with OK or Cancel without asking OnOK/OnCancel again.
  void EndOK() { QDialog::accept(); }
  void EndCancel() { QDialog::reject(); }
  void SetNotReady() { m_ready = false; }
  // OK of an editing dialog: runs save and ends with OK; a failure is
  // reported and the dialog stays open.
  void SaveAndEndOK(const std::function<void()>& save);
  // Cancel of an editing dialog: after a change, question asks first and No
  // keeps the dialog open.
  void CancelAsking(bool modified, int question);

  const CManagerContext& m_context;

 private:
  bool m_loaded = false;
  bool m_ready = true;
};

}  // namespace trevlo
