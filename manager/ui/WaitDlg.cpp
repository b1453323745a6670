#include "manager/ui/WaitDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "manager/shell/CommandIds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/ui/WaitDlgIds.h"

namespace trevlo {

CWaitDlg::CWaitDlg(const CLanguageModule& module, QWidget* mainWindow) : m_module(module), m_mainWindow(mainWindow) {}

CWaitDlg::~CWaitDlg() { Close(); }

void CWaitDlg::Show(int id, const QStringList& arguments) {
  Close();
  // A tool window of the main window: it stays over it without a task bar entry.
  m_window = new QWidget(m_mainWindow, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  m_window->setAttribute(Qt::WA_ShowWithoutActivating);
  m_module.LoadDialogInto(wait_dlg_ids::kTemplate, m_window);
  m_window->setWindowTitle(m_module.String(kStringAppTitle));
  m_text = m_window->findChild<QLabel*>(QString::number(wait_dlg_ids::kText));
  if (!m_text) m_text = new QLabel(m_window);
  m_text->setTextFormat(Qt::PlainText);  // its texts carry stored names
  m_text->setText(m_module.Format(id, arguments));
  if (m_mainWindow) {
    const QRect frame = m_mainWindow->geometry();
    m_window->move(frame.center() - m_window->rect().center());
  }
  m_window->show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_cursor = true;
  Repaint();
}

void CWaitDlg::SetText(int id, const QStringList& arguments) { SetText(m_module.Format(id, arguments)); }

void CWaitDlg::SetText(const QString& text) {
  if (!m_window) return;
  m_text->setText(text);
  if (!m_window->isVisible()) m_window->show();
  Repaint();
}

void CWaitDlg::AddCancel(std::function<void()> onCancel) {
  if (!m_window) return;
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, m_window);
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
  QObject::connect(buttons, &QDialogButtonBox::rejected, m_window, std::move(onCancel));
  if (QLayout* layout = m_window->layout()) layout->addWidget(buttons);
  // Modality is taken when the window is shown.
  m_window->hide();
  m_window->setWindowModality(Qt::ApplicationModal);
  m_window->show();
  // The busy cursor would hide that the button can be pressed.
  if (m_cursor) {
    QApplication::restoreOverrideCursor();
    m_cursor = false;
  }
  Repaint();
}

QString CWaitDlg::Text() const { return m_window ? m_text->text() : QString(); }

void CWaitDlg::Repaint() {
  // No event loop runs while the operation works: paint now.
  m_window->repaint();
}

void CWaitDlg::Close() {
  if (m_cursor) {
    QApplication::restoreOverrideCursor();
    m_cursor = false;
  }
  delete m_window;
  m_text = nullptr;
}

}  // namespace trevlo
