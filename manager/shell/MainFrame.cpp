/*
 * Assembles the main window around one document and passes commands between them. Create makes the
 * actions and bars first, then the tree and list over the document. A triggered action arrives in
 * OnCommand, which handles the window, copying, export and printing and leaves other numbers to
 * the document. UpdateCommandUI then sets the actions' states afresh from the list, the bars and
 * the document. Window geometry and splitter position are saved on closing and restored at the
 * next start.
 */
#include "manager/shell/MainFrame.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "manager/ui/AboutDlg.h"
#include "manager/shell/CommandIds.h"
#include "manager/print/ListPrinter.h"
#include "manager/ui/ManagerSettings.h"
#include "manager/views/ListExport.h"
#include "manager/views/ListKeys.h"
#include "manager/views/ListLayoutMemory.h"
#include "manager/views/ListShortfall.h"
#include "manager/views/ListView.h"
#include "manager/document/ManagerDoc.h"
#include "manager/views/TreeView.h"

namespace trevlo {
namespace {

// Edit commands the menus show but nothing handles: always disabled.
bool IsUnhandledEditCommand(int id) { return id == kCmdCut || id == kCmdPaste || id == kCmdUndo; }

// The share of the screen the window takes on the first start.
constexpr double kFirstStartShare = 0.85;

}  // namespace

CMainFrame::CMainFrame(const CManagerContext& context, CManagerSettings& settings, QString programPath)
    : m_context(context), m_settings(settings), m_programPath(std::move(programPath)) {
  m_printer.setPageOrientation(QPageLayout::Landscape);
  setWindowIcon(context.module.Icon(kResMainFrame));
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::Create(CTrevloInventoryManagerDoc& document) {
  m_document = &document;
  // The callback captures this window, so the document must not report a title once the window is
  // gone; the application destroys the document first.
  document.OnTitleChanged([this](const QString& title) { SetDocumentTitle(title); });
  SetDocumentTitle(QString());
  m_commands = new CCommandActions(m_context.module, this);
  connect(m_commands, &CCommandActions::Triggered, this, &CMainFrame::OnCommand);
  m_commands->FillMenuBar(menuBar(), kResMainFrame);
  // On this early return the views do not exist yet, and Tree, List and FilterBox still give null.
  if (menuBar()->actions().isEmpty() || !CreateToolBars()) return false;
  // Comes after the menus and the toolbar, so that only commands neither of them has made are
  // added to the window itself.
  m_commands->AddAccelerators(kResMainFrame);
  // The search is recursive, so opening a sub-menu refreshes the states too.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>())
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
  CreateStatusBar();

  m_splitter = new QSplitter(Qt::Horizontal, this);
  m_tree = new CTrevloInventoryManagerTreeView(document, m_splitter);
  // The list pane: the filter box above the list.
  auto* pane = new QWidget(m_splitter);
  auto* column = new QVBoxLayout(pane);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  m_filter = new QLineEdit(pane);
  column->addWidget(m_filter);
  m_list = new CTrevloInventoryManagerListView(document, pane);
  column->addWidget(m_list, 1);
  // Extra width goes to the list; the tree keeps its own when the window grows.
  m_splitter->setStretchFactor(0, 0);
  m_splitter->setStretchFactor(1, 1);
  m_splitter->setSizes({200, 600});
  // A saved state overrides the sizes just set; an empty or invalid one leaves them as they are.
  m_splitter->restoreState(m_settings.SplitterState());
  setCentralWidget(m_splitter);
  new CListLayoutMemory(*m_list, m_settings);
  m_list->setItemDelegate(new CShortfallDelegate(*m_list));
  AddListKeys(*m_list);
  // This listens to the selection model the list has now. Giving the list another model later
  // would replace it, and the connection would have to be made again.
  connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateCommandUI(); });
  connect(m_list, &CTrevloInventoryManagerListView::CountChanged, this, [this] { UpdateCommandUI(); });
  CreateFilterBox();
  m_list->setFocus();
  UpdateCommandUI();
  return true;
}

bool CMainFrame::CreateToolBars() {
  const CToolbarLayout layout = m_context.module.Toolbar(kResMainFrame);
  if (layout.buttons.empty()) return false;
  m_toolBar = new QToolBar(this);
  m_toolBar->setObjectName(QString::number(kResMainFrame));
  m_toolBar->setIconSize(QSize(16, 16));
  m_toolBar->setFloatable(false);
  // Counts pictures, not buttons, since separators have none in the bitmap: for the ids 846, 0,
  // 826 the pictures are cut at x = 0 and x = 16.
  int image = 0;
  for (int id : layout.buttons) {
    if (id == 0) {
      m_toolBar->addSeparator();
      continue;
    }
    QAction* action = m_commands->Action(id);
    if (!layout.bitmap.isNull()) action->setIcon(QIcon(layout.bitmap.copy(image * 16, 0, 16, 16)));
    ++image;
    m_toolBar->addAction(action);
  }
  addToolBar(Qt::TopToolBarArea, m_toolBar);

  // The dialog bar: the module's bar 600, beside the toolbar in the top
  // area. It gives up its width first, so that a narrow window still shows
  // every button of the toolbar.
  m_dialogBar = new QToolBar(this);
  m_dialogBar->setObjectName(QStringLiteral("dialogbar"));
  m_dialogBar->setFloatable(false);
  // A module without this dialog leaves the bar empty, and creation still succeeds.
  if (QWidget* bar = m_context.module.LoadDialog(kResMainFrame, m_dialogBar)) {
    bar->setMinimumWidth(0);
    bar->setSizePolicy(QSizePolicy::Ignored, bar->sizePolicy().verticalPolicy());
    m_dialogBar->addWidget(bar);
  }
  addToolBar(Qt::TopToolBarArea, m_dialogBar);
  return true;
}

void CMainFrame::CreateFilterBox() {
  // The filter applies once typing pauses, not at every key of a long list.
  m_filter->setObjectName(QStringLiteral("listfilter"));
  m_filter->setPlaceholderText(m_context.module.String(kStringListFilter));
  m_filter->setToolTip(m_context.module.String(kStringListFilter));
  m_filter->setClearButtonEnabled(true);
  auto* pause = new QTimer(m_filter);
  pause->setSingleShot(true);
  pause->setInterval(250);
  // Starting a running timer restarts it: keys typed at 0, 100 and 200 ms set the filter once, at
  // about 450 ms.
  connect(m_filter, &QLineEdit::textChanged, pause, qOverload<>(&QTimer::start));
  connect(pause, &QTimer::timeout, this, [this] { m_list->SetFilter(m_filter->text()); });
  connect(m_filter, &QLineEdit::returnPressed, this, [this, pause] {
    // Enter applies the filter at once; without the stop, the pending timeout would apply it a
    // second time.
    pause->stop();
    m_list->SetFilter(m_filter->text());
  });
}

void CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  // An ordinary widget, so the status tips of the actions, which Qt shows as temporary messages,
  // cover it and it reappears afterwards.
  auto* message = new QLabel(m_context.module.String(kStringIdlePrompt), bar);
  bar->addWidget(message, 1);
  m_countPane = new QLabel(bar);
  // Reserves the width of the module's sizing text, so the pane does not shift with each change of
  // the count.
  m_countPane->setMinimumWidth(m_countPane->fontMetrics().horizontalAdvance(m_context.module.String(kStringCountPaneSizing)));
  bar->addPermanentWidget(m_countPane);
  // Qt does not tell the state of the lock keys: the indicators show as off.
  for (int id : {kStringIndicatorCaps, kStringIndicatorNum, kStringIndicatorScroll}) {
    auto* indicator = new QLabel(m_context.module.String(id), bar);
    indicator->setEnabled(false);
    bar->addPermanentWidget(indicator);
  }
}

void CMainFrame::SetDocumentTitle(const QString& title) {
  // Only the first line of the template string is the application's name. The title "Stock" gives
  // "Stock - " and that name; an empty title gives the name alone.
  const QString application = m_context.module.String(kStringDocumentTemplate).section('\n', 0, 0);
  setWindowTitle(title.isEmpty() ? application : title + QStringLiteral(" - ") + application);
}

void CMainFrame::OnCommand(int id) {
  switch (id) {
    case kCmdAbout: {
      CAboutDlg about(m_context, m_programPath, this);
      about.exec();
      break;
    }
    case kCmdExit:
      // Goes through closeEvent, so the place is saved and the document closed just as with the
      // window's own close button.
      close();
      break;
    case kCmdCopy:
      CopySelectedLines(*m_list);
      break;
    case kCmdExportList:
      if (m_list->ItemCount() > 0) RunExportList(*m_document, *m_list, this);
      break;
    case kCmdToolbar:
      m_toolBar->setVisible(!m_toolBar->isVisible());
      // Reads the toolbar after its change, so the two bars are shown and hidden together.
      m_dialogBar->setVisible(m_toolBar->isVisible());
      break;
    case kCmdStatusBar:
      statusBar()->setVisible(!statusBar()->isVisible());
      break;
    case kCmdPrintSetup:
    case kCmdPrint:
    case kCmdPrintDirect:
    case kCmdPrintPreview: {
      // An empty list has nothing to print or preview, but the printer can still be set up.
      if (id != kCmdPrintSetup && m_list->ItemCount() == 0) break;
      const PrintAction action = id == kCmdPrintSetup ? PrintAction::Setup
                                 : id == kCmdPrint    ? PrintAction::Print
                                 : id == kCmdPrintDirect ? PrintAction::Direct
                                                         : PrintAction::Preview;
      RunPrintCommand(action, *m_document, *m_list, m_printer, this);
      break;
    }
    case kCmdNextPane:
    case kCmdPreviousPane:
      SwitchPane(id == kCmdNextPane);
      break;
    default:
      if (m_document) m_document->OnCommand(id);
      break;
  }
  // The command may have changed the list, the selection or the bars, so the states are read again
  // whichever case ran.
  UpdateCommandUI();
}

void CMainFrame::SwitchPane(bool forward) {
  (void)forward;  // two panes: either direction reaches the other one
  // Focus in neither view, as in the filter box, goes to the tree.
  if (m_tree->hasFocus()) m_list->setFocus();
  else m_tree->setFocus();
}

void CMainFrame::UpdateCommandUI() {
  if (m_countPane && m_list) m_countPane->setText(QString::asprintf("%d item(s)", m_list->ItemCount()));
  if (!m_commands) return;
  // Covers only the actions made so far. A command that matches no branch, such as 820, keeps the
  // state it has.
  for (const auto& [id, action] : m_commands->All()) {
    if (IsUnhandledEditCommand(id)) {
      action->setEnabled(false);
    } else if (id == kCmdCopy) {
      action->setEnabled(m_list && !m_list->SelectedRows().empty());
    } else if (id == kCmdExportList) {
      action->setEnabled(m_list && m_list->ItemCount() > 0);
    } else if (id == kCmdToolbar || id == kCmdStatusBar) {
      action->setCheckable(true);
      // A click flips a checkable action's mark by itself; taking the mark from the bar's
      // visibility keeps the two in step.
      action->setChecked(id == kCmdToolbar ? m_toolBar->isVisible() : statusBar()->isVisible());
    } else if (m_document && ((id >= kCmdShowAllDevices && id <= kCmdChooseLanguage) || id == kCmdPrint ||
                              id == kCmdPrintDirect || id == kCmdPrintPreview)) {
      const CCommandState state = m_document->CommandState(id);
      action->setEnabled(state.enabled);
      action->setCheckable(state.checkable);
      if (state.checkable) action->setChecked(state.checked);
    }
  }
}

void CMainFrame::ShowAtSavedPlace() {
  // Fails when no usable geometry is saved, as on the first start.
  if (restoreGeometry(m_settings.WindowGeometry())) {
    show();
    return;
  }
  // Without a window manager to maximize it, the window still opens large.
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // An available area of 1920 by 1040 at the origin gives a window of 1632 by 884, moved to
    // (143, 77).
    const QSize size(static_cast<int>(area.width() * kFirstStartShare),
                     static_cast<int>(area.height() * kFirstStartShare));
    resize(size);
    move(area.center() - QPoint(size.width() / 2, size.height() / 2));
  }
  showMaximized();
}

void CMainFrame::SavePlace() {
  m_settings.SetWindowGeometry(saveGeometry());
  // The splitter is null when Create failed before making it.
  if (m_splitter) m_settings.SetSplitterState(m_splitter->saveState());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  SavePlace();
  if (m_document) m_document->OnCloseDocument();
  // The close is accepted whatever the document did; nothing here can hold the window open.
  event->accept();
}

}  // namespace trevlo
