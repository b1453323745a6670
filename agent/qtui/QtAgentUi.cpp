// The agent's desktop user interface: the status window (dialog 100) and the
// message boxes, in Qt. Loaded by the agent at run time, only where a display
// can be reached.
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "agent/AgentUi.h"
#include "agent/qtui/AgentIcons.h"

namespace trevlo {

namespace {

QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// Keeps the icon number as a property beside the picture, since a pixmap does not tell which icon
// it shows.
void SetIcon(QLabel* label, int id) {
  label->setPixmap(AgentIcon(id));
  label->setProperty("iconId", id);
}

class CQtAgentUi final : public IAgentUi {
 public:
  // An application object that already exists is used and not owned: m_application then stays null
  // and the destructor leaves that object alone.
  CQtAgentUi() {
    if (!QApplication::instance()) {
      // QApplication keeps references to argc and argv for its whole life, so they are static and
      // not locals of the constructor.
      static int argc = 1;
      static char name[] = "TrevloInventory";
      static char* argv[] = {name, nullptr};
      m_application = std::make_unique<QApplication>(argc, argv);
    }
  }

  // The body runs before the members are destroyed, so the window goes before the QApplication it
  // depends on.
  ~CQtAgentUi() override { delete m_dialog; }

  void ShowStatusWindow(const AgentDialogTexts& texts, const std::string& status) override {
    // A second call replaces the window. Its labels die with it, which is why the label pointers
    // are all set anew below.
    delete m_dialog;
    // CustomizeWindowHint with the title alone leaves out the title bar's close button.
    m_dialog = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    m_dialog->setObjectName("100");
    m_dialog->setWindowTitle(Q(texts.caption));
    m_dialog->setWindowIcon(QIcon(AgentIcon(kIconApplication)));
    // 409 x 151 dialog units of an 8-point dialog font.
    m_dialog->setFixedSize(614, 246);

    auto* appIcon = new QLabel;
    appIcon->setObjectName("128");
    SetIcon(appIcon, kIconApplication);
    auto* intro = new QLabel(Q(texts.intro));
    m_database = new QLabel;
    m_database->setObjectName("101");
    SetIcon(m_database, kIconDatabaseOff);
    m_csv = new QLabel;
    m_csv->setObjectName("102");
    SetIcon(m_csv, kIconCsvOff);

    auto* top = new QHBoxLayout;
    top->addWidget(appIcon, 0, Qt::AlignTop);
    top->addWidget(intro, 1);
    top->addWidget(m_database, 0, Qt::AlignTop);
    top->addWidget(m_csv, 0, Qt::AlignTop);

    auto* group = new QGroupBox(Q(texts.group));
    m_status = new QLabel(Q(status));
    m_status->setObjectName("103");
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_status);

    auto* close = new QPushButton(Q(texts.close));
    close->setObjectName("2");
    close->setEnabled(false);
    close->hide();

    // Setting the layouts makes the dialog the parent of the widgets, so deleting m_dialog frees
    // them all.
    auto* layout = new QVBoxLayout(m_dialog);
    layout->addLayout(top);
    layout->addWidget(group, 1);
    layout->addWidget(close, 0, Qt::AlignRight);

    m_dialog->show();
    // Override cursors form a stack; the flag allows one push, which a single restore undoes.
    if (!m_waitCursor) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      m_waitCursor = true;
    }
    Repaint();
  }

  void SetStatusText(const std::string& text) override {
    if (!m_dialog) return;
    m_status->setText(Q(text));
    // Keeps the renewed show() from taking the keyboard focus from the user's work.
    m_dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    m_dialog->show();
    Repaint();
  }

  // Kind 1 lights the database and 2 the CSV picture; other values change neither. Nothing here
  // darkens a picture again, only a new status window does.
  void SetStoreKind(int kind) override {
    if (!m_dialog) return;
    if (kind == 1) SetIcon(m_database, kIconDatabaseOn);
    if (kind == 2) SetIcon(m_csv, kIconCsvOn);
    Repaint();
  }

  void CloseStatusWindow(const std::string& lastText) override {
    if (!m_dialog) return;
    m_status->setText(Q(lastText));
    Repaint();
    if (m_waitCursor) {
      QApplication::restoreOverrideCursor();
      m_waitCursor = false;
    }
    delete m_dialog;
    m_dialog = nullptr;
    // Lets the window system handle the removal now, as the agent may not return to an event loop
    // soon.
    QApplication::processEvents();
  }

  void ShowMessage(const std::string& caption, const std::string& text, Icon icon) override {
    QMessageBox box(icon == Icon::Error ? QMessageBox::Critical : QMessageBox::Warning, Q(caption), Q(text),
                    QMessageBox::Ok);
    box.setWindowIcon(QIcon(AgentIcon(kIconApplication)));
    // The wait cursor is lifted while exec() blocks for the answer and put back after.
    // m_waitCursor stays true, so CloseStatusWindow still restores it.
    const bool waiting = m_waitCursor;
    if (waiting) QApplication::restoreOverrideCursor();
    box.exec();
    if (waiting) QApplication::setOverrideCursor(Qt::WaitCursor);
  }

 private:
  // Callers have to make sure that m_dialog is set. Handling events here keeps the window drawn
  // while the agent works without an event loop.
  void Repaint() {
    m_dialog->repaint();
    QApplication::processEvents();
  }

  std::unique_ptr<QApplication> m_application;
  QDialog* m_dialog = nullptr;
  QLabel* m_status = nullptr;
  QLabel* m_database = nullptr;
  QLabel* m_csv = nullptr;
  bool m_waitCursor = false;
};

}  // namespace

}  // namespace trevlo

// C linkage and default visibility let the loader find the entry by its plain name. The caller
// owns the object and has to delete it before unloading the library.
extern "C" __attribute__((visibility("default"))) trevlo::IAgentUi* TrevloCreateAgentUi_1() {
  return new trevlo::CQtAgentUi;
}
