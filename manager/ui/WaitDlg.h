// The modeless working window: shown over the main window while a long
// operation runs on the user-interface thread, repainted at every text change.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;

namespace trevlo {

class CLanguageModule;

class CWaitDlg {
 public:
  CWaitDlg(const CLanguageModule& module, QWidget* mainWindow);
  ~CWaitDlg();  // closes the window if still shown
  CWaitDlg(const CWaitDlg&) = delete;
  CWaitDlg& operator=(const CWaitDlg&) = delete;

  // Creates and shows the window with string id and its inserts; the wait
  // cursor is shown until Close.
  void Show(int id, const QStringList& arguments = {});
  void SetText(int id, const QStringList& arguments = {});
  void SetText(const QString& text);
  // Gives the shown window a Cancel button (Qt's own, in the module's
  // language) that calls onCancel, and makes it the one window that takes
  // input while the operation waits.
  void AddCancel(std::function<void()> onCancel);
  void Close();

  bool IsShown() const { return m_window != nullptr; }
  QString Text() const;

 private:
  void Repaint();

  const CLanguageModule& m_module;
  QPointer<QWidget> m_mainWindow;
  QPointer<QWidget> m_window;
  QLabel* m_text = nullptr;
  bool m_cursor = false;
};

}  // namespace trevlo
