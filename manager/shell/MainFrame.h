// The main window: menu bar, toolbar and dialog bar at the top, the status
// bar with its five panes, and the splitter with the tree and the list.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPrinter>
#include <QSplitter>
#include <QToolBar>

#include "manager/shell/CommandActions.h"
#include "manager/ui/Prompter.h"

namespace trevlo {

class CManagerSettings;
class CTrevloInventoryManagerDoc;
class CTrevloInventoryManagerListView;
class CTrevloInventoryManagerTreeView;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame(const CManagerContext& context, CManagerSettings& settings, QString programPath);
  ~CMainFrame() override;

  // Builds the bars, the menus and the two views over the document; false
  // when the module lacks what they are made of.
  bool Create(CTrevloInventoryManagerDoc& document);

  // The caption: the document's title, then the application's.
  void SetDocumentTitle(const QString& title);
  // Runs a command as its menu item or toolbar button does.
  void OnCommand(int id);
  // Enables, disables and checks the commands as the document says.
  void UpdateCommandUI();
  // Shows the window where and as large as the operator left it; on the
  // first start over most of the screen, maximized.
  void ShowAtSavedPlace();

  CCommandActions& Commands() { return *m_commands; }
  CTrevloInventoryManagerTreeView* Tree() const { return m_tree; }
  CTrevloInventoryManagerListView* List() const { return m_list; }
  QToolBar* ToolBar() const { return m_toolBar; }
  QToolBar* DialogBar() const { return m_dialogBar; }
  // The filter box above the list: the list shows the lines with its text.
  QLineEdit* FilterBox() const { return m_filter; }
  QSplitter* Splitter() const { return m_splitter; }
  // The status bar's item-count pane.
  QLabel* CountPane() const { return m_countPane; }
  // Printing is landscape unless the operator chooses otherwise.
  QPrinter& Printer() { return m_printer; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool CreateToolBars();
  void CreateStatusBar();
  void CreateFilterBox();
  void SwitchPane(bool forward);
  void SavePlace();

  const CManagerContext& m_context;
  CManagerSettings& m_settings;
  QString m_programPath;
  CTrevloInventoryManagerDoc* m_document = nullptr;
  CCommandActions* m_commands = nullptr;
  QToolBar* m_toolBar = nullptr;
  QToolBar* m_dialogBar = nullptr;
  QSplitter* m_splitter = nullptr;
  CTrevloInventoryManagerTreeView* m_tree = nullptr;
  CTrevloInventoryManagerListView* m_list = nullptr;
  QLabel* m_countPane = nullptr;
  QLineEdit* m_filter = nullptr;
  QPrinter m_printer;
};

}  // namespace trevlo
