// The tree view over a real database, with a list pane that records what the
// tree asks of it: the flat view and the network map, what each node shows
// and the view key it leaves, double-clicks, the context menus by kind and
// level, a right-click acting on the node under the pointer, and each
// command's question and effect on the tables.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "manager/catalog/ApplicationDlg.h"
#include "manager/catalog/ApplicationDlgIds.h"
#include "manager/catalog/LicenceDlg.h"
#include "manager/catalog/LicenceDlgIds.h"
#include "manager/catalog/VendorDlg.h"
#include "manager/catalog/VendorDlgIds.h"
#include "manager/sheet/PropSheet.h"
#include "manager/shell/CommandIds.h"
#include "manager/ui/OperatorDlg.h"
#include "manager/ui/OperatorDlgIds.h"
#include "manager/views/TreeView.h"
#include "manager/views/TreeViewIds.h"
#include "tests/support/StoreEngines.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

// A list pane that records the fills asked of it. Each fill sets a view key
// of its own, as the real list does; whether the pane was redrawing during a
// call is kept too.
class RecordingListPane final : public QWidget, public IListView {
 public:
  void SetDatabase(IDatabase*) override {}
  // The two clears go straight to Record, so unlike the fills they leave the document's view key
  // untouched.
  void Clear() override { Record("Clear"); }
  void ClearAndUntitle() override { Record("ClearAndUntitle"); }
  int ItemCount() const override { return 0; }
  // The argument follows the name and a space, so a fill for no particular device is recorded as
  // "ShowDevices " with the trailing space. The expected strings in the tests keep that space.
  void ShowDevices(const std::string& id) override { Fill("ShowDevices " + id); }
  void ShowDrives(const std::string& id) override { Fill("ShowDrives " + id); }
  void ShowAdapters(const std::string& id) override { Fill("ShowAdapters " + id); }
  void ShowPrinters(const std::string& id) override { Fill("ShowPrinters " + id); }
  void ShowNetwork(const std::string& id) override { Fill("ShowNetwork " + id); }
  void ShowSoftware(const std::string& id) override { Fill("ShowSoftware " + id); }
  void ShowCompliance() override { Fill("ShowCompliance"); }
  void ShowSoftwareCount() override { Fill("ShowSoftwareCount"); }
  void ShowSettings() override { Fill("ShowSettings"); }
  void ShowVendors(long id) override { Fill("ShowVendors " + std::to_string(id)); }
  void ShowVendorApps(const std::string& name, long id) override {
    Fill("ShowVendorApps " + name + " " + std::to_string(id));
  }
  void ShowVendorLicences(const std::string& name, long id) override {
    Fill("ShowVendorLicences " + name + " " + std::to_string(id));
  }
  void ShowOperators(const std::string& id) override { Fill("ShowOperators " + id); }
  void ShowAccessLogs(const std::string& id) override { Fill("ShowAccessLogs " + id); }
  // The filter's number comes before its name. The unfiltered list therefore reads
  // "ShowRecentChanges 0 ", again with a trailing space, and the first filter "ShowRecentChanges 1
  // Software Added".
  void ShowRecentChanges(int filter, const std::string& name) override {
    Fill("ShowRecentChanges " + std::to_string(filter) + " " + name);
  }
  void RunSearch() override { Fill("RunSearch"); }

  // Gives an empty string when nothing was recorded, which the test tables use to expect that no
  // list call was made.
  std::string Last() const { return calls.empty() ? std::string() : calls.back(); }

  // Not owned. Start() points it at each new document; while it is null a fill is recorded without
  // touching a view key.
  CTrevloInventoryManagerDoc* document = nullptr;
  std::vector<std::string> calls;
  int redrawingCalls = 0;  // calls made while the pane was redrawing

 private:
  // The key set here is one that no node has. If the tree set its own key before asking for the
  // list, this one would overwrite it and the tests would read "the list's key" and 99, so the
  // tree has to set its key after the fill.
  void Fill(const std::string& call) {
    if (document) document->SetViewKey("the list's key", 99);
    Record(call);
  }
  void Record(const std::string& call) {
    calls.push_back(call);
    // The widget's updates flag is off between setUpdatesEnabled(false) and
    // setUpdatesEnabled(true). A call that arrives with the flag on came outside such a pair and
    // is counted.
    if (updatesEnabled()) ++redrawingCalls;
  }
};

// One step of a path from the root: a node of that kind (any kind: -1) and,
// when given, that text.
struct Step {
  int kind;
  const char* text = nullptr;
};

// Runs action on the context menu once it pops up.
void WhenMenuOpens(std::function<void(QMenu&)> action) {
  // A popup menu runs its own event loop and holds up the code that opened it, so the action has
  // to be armed beforehand. The timer polls every 10 ms and goes on until a menu is there, so arm
  // it just before the step that opens one.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    // Stopped before the action runs, since an action that enters another event loop could
    // otherwise let the timer fire again. The deletion is deferred because this code runs inside
    // the timer's own signal.
    timer->stop();
    timer->deleteLater();
    action(*menu);
  });
  timer->start();
}

// Finds the item by the command id kept in the action's data, not by its text, and gives null when
// none matches. An action without data reads as 0, so this suits only ids other than 0.
QAction* ItemOf(QMenu& menu, int id) {
  for (QAction* action : menu.actions())
    if (action->data().toInt() == id) return action;
  return nullptr;
}

// Clicks item id of the menu; a menu without it is closed, failing.
void Choose(QMenu& menu, int id) {
  QAction* item = ItemOf(menu, id);
  if (!item) {
    ADD_FAILURE() << "no item " << id;
    // The menu's event loop would otherwise go on waiting for a choice, and the test would hang
    // instead of failing.
    menu.close();
    return;
  }
  // Clicks the middle of the item's rectangle rather than triggering the action directly, so the
  // choice takes the menu's own mouse handling, where a disabled item does not respond.
  QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
}

// The keys add to what the field already holds, so a test that replaces a text clears the field
// first. A null field ends only this function; the caller goes on.
void TypeInto(QWidget* edit, const QString& text) {
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, text);
}

// Presses OK; a dialog that stays open is cancelled, failing.
void PressOK(CTemplateDialog& dialog) {
  QTest::mouseClick(dialog.Control<QPushButton>(kOkButton), Qt::LeftButton);
  // The click is handled before mouseClick returns, so a dialog that is still visible here did not
  // accept its input.
  if (!dialog.isVisible()) return;
  ADD_FAILURE() << "dialog " << dialog.objectName().toStdString() << " stayed open";
  // Ends the dialog's modal loop. The command that opened it can then return and the remaining
  // expectations still run.
  dialog.done(QDialog::Rejected);
}

// Fixture for the tree tests. The constructor seeds the tables, and Start() builds a document with
// a tree and the recording pane around them. Select() and RightClick() drive the tree as an
// operator would, after which a test compares three things: the calls recorded by the pane, the
// questions kept by the prompter and the rows in the database. Find() and Below() locate and list
// nodes. Start() may be called again within a test to change the view or the operator's level; the
// database keeps its contents across such calls.
class TreeViewTest : public test::DocumentTest, public ::testing::WithParamInterface<test::Engine> {
 protected:
  TreeViewTest() : DocumentTest(GetParam()) {
    // Returns before the first statement on the database, so a skipped test prepares nothing.
    if (Skipped()) return;
    const struct {
      const char* id;
      int type;
      const char* linkedTo;  // null: NULL
    } devices[] = {
        {"ALPHA", 0, ""},         {"AARDVARK", 7, "ALPHA"}, {"BETA", 2, "ALPHA"},
        {"gamma", 3, "beta"},     // links ignore case, as identifiers do
        {"ORPHAN", 1, "MISSING"},  // its device does not exist
        {"LOOP1", 5, "LOOP2"},    {"LOOP2", 1000, "LOOP1"},
        {"PRINTER", 17, nullptr}, {"ZED", 1, ""},
    };
    // An empty LinkedTo and a NULL one are both seeded on purpose: ALPHA and ZED have the empty
    // text, PRINTER has NULL, and the expected map shows these three alike at its top level.
    for (const auto& d : devices)
      Db().Execute("INSERT INTO Hardware (MachineID, Type, LinkedTo) VALUES (?, ?, ?);",
                   {CDbValue::Text(d.id), CDbValue::Int(d.type),
                    d.linkedTo ? CDbValue::Text(d.linkedTo) : CDbValue::Null()});
    // The tests compare the whole vendor branch, so rows that are already in the table have to go.
    // Borland is inserted before Acme, while the expected tree lists Acme first; the tree's order
    // is thus by name and not by insertion.
    Db().Execute("DELETE FROM Vendors;");
    for (const char* name : {"Borland", "Acme"})
      Db().Execute("INSERT INTO Vendors (Name) VALUES (?);", {CDbValue::Text(name)});
    // The ids are assigned by the database, so they are read back for the expected calls and node
    // values instead of being written as constants.
    borland = VendorId("Borland");
    acme = VendorId("Acme");
    // Acme's one application from the start. The test that adds another from a dialog therefore
    // expects a count of 2.
    Db().Execute("INSERT INTO Apps (VendorID, Name, Version, Filename, Filesize, CheckForThisApp) "
                 "VALUES (?, 'Rocket', '1.0', 'rocket.exe', 10, TRUE);",
                 {CDbValue::Int(acme)});
    // Two entries for ALPHA and one for ZED, so clearing one device's log (1 row left of 3) can be
    // told from clearing them all (0 left).
    for (const char* device : {"ALPHA", "ALPHA", "ZED"})
      Db().Execute("INSERT INTO AccessLogs (MachineID, UserID, LogonDate) VALUES (?, 'alice', '2024-03-01');",
                   {CDbValue::Text(device)});
  }

  // The vendor must exist already: std::stol throws when the text it gets is not a number.
  long VendorId(const std::string& name) {
    return std::stol(Scalar("SELECT VendorID FROM Vendors WHERE Name = ?;", {CDbValue::Text(name)}));
  }

  // The document started with the view as its tree and the recording pane as its list.
  CTrevloInventoryManagerTreeView& Start(int flat = 0, int operatorLevel = kLevelAdministrator) {
    // The settings and the level are in place before the document and the tree are made, so both
    // start with them.
    settings.SetFlatView(flat);
    level = operatorLevel;
    // The old view was built on the old document, so it is destroyed before NewDocument() makes
    // another.
    view.reset();
    CTrevloInventoryManagerDoc& doc = NewDocument();
    view = std::make_unique<CTrevloInventoryManagerTreeView>(doc, nullptr);
    // The pane outlives a restart, so it is pointed at the new document each time. Its recorded
    // calls are not cleared here, which lets a test look at the list shown on start-up.
    pane.document = &doc;
    doc.SetListView(&pane);
    EXPECT_TRUE(doc.OnNewDocument({}));
    pane.redrawingCalls = 0;  // the document's own clearing at start-up
    // High enough to leave blank space below the nodes. The right-click test relies on this when
    // it takes a point 5 pixels above the bottom edge as being outside any node.
    view->resize(400, 2000);
    view->show();
    return *view;
  }

  // Takes the first matching child at each step and looks no deeper than direct children, so on
  // the map gamma is reached only through ALPHA and BETA. An empty path gives the root. A step
  // without a match gives null, which carries through the remaining steps, as does an empty tree.
  QTreeWidgetItem* Find(const std::vector<Step>& path) const {
    QTreeWidgetItem* node = view->topLevelItem(0);
    for (const Step& step : path) {
      QTreeWidgetItem* next = nullptr;
      for (int i = 0; node && i < node->childCount() && !next; ++i) {
        QTreeWidgetItem* child = node->child(i);
        if ((step.kind < 0 || CTrevloInventoryManagerTreeView::KindOf(child) == step.kind) &&
            (!step.text || child->text(0) == step.text))
          next = child;
      }
      node = next;
    }
    return node;
  }

  // Every node below item, one line each: indent, text, kind and value.
  static void Dump(const QTreeWidgetItem* item, const std::string& indent, std::vector<std::string>& lines) {
    // A node's line comes before those of its children, which are indented by two more spaces. On
    // the map this gives "ALPHA [21] 0", then "  BETA [20] 2", then "    gamma [25] 3", so
    // comparing the lines checks order and nesting at once.
    for (int i = 0; i < item->childCount(); ++i) {
      const QTreeWidgetItem* child = item->child(i);
      lines.push_back(indent + child->text(0).toStdString() + " [" +
                      std::to_string(CTrevloInventoryManagerTreeView::KindOf(child)) + "] " +
                      std::to_string(CTrevloInventoryManagerTreeView::ValueOf(child)));
      Dump(child, indent + "  ", lines);
    }
  }
  // The node at the path is not listed itself. A path that is not found gives no lines, so the
  // comparison with the expected ones fails without a crash.
  std::vector<std::string> Below(const std::vector<Step>& path) const {
    std::vector<std::string> lines;
    if (const QTreeWidgetItem* node = Find(path)) Dump(node, "", lines);
    return lines;
  }

  // Selects the node afresh, which shows its list.
  void Select(QTreeWidgetItem* node) {
    ASSERT_NE(node, nullptr);
    // Setting a node that is already current and selected would change nothing and show no list,
    // hence the cleared selection. The recorded calls are dropped after that step, so what remains
    // comes from selecting the node.
    view->clearSelection();
    pane.calls.clear();
    view->setCurrentItem(node);
  }

  // Right-clicks the node, as the operator does with the mouse.
  void RightClick(QTreeWidgetItem* node) {
    ASSERT_NE(node, nullptr);
    // Opens collapsed parents and scrolls the node into view. A node hidden under a collapsed
    // parent has an empty rectangle, and the click would miss it.
    view->scrollToItem(node);
    RightClickAt(view->visualItemRect(node).center());
  }
  void RightClickAt(const QPoint& at) {
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
    // QTest's mouse press brings no context menu event of its own, so it is sent by hand between
    // press and release. sendEvent returns only when the event is handled, including an open menu
    // and the command chosen from it; WhenMenuOpens() must therefore be called before.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
  }

  QString Text(int id) const { return context.module.String(id); }

  long borland = 0;
  long acme = 0;
  RecordingListPane pane;
  // Declared after the pane and outside the base that holds the document, so it is destroyed
  // before both of them.
  std::unique_ptr<CTrevloInventoryManagerTreeView> view;
};

TEST_P(TreeViewTest, TheRootHoldsTheCategoriesInTheirOrderWithTheTextOfTheView) {
  for (int flat : {0, 1}) {
    SCOPED_TRACE(flat);
    Start(flat);
    ASSERT_EQ(view->topLevelItemCount(), 1);
    QTreeWidgetItem* root = view->topLevelItem(0);
    EXPECT_EQ(root->text(0), Text(kStringAppTitle));
    EXPECT_EQ(CTrevloInventoryManagerTreeView::KindOf(root), NodeRoot);
    EXPECT_TRUE(root->isExpanded());
    // The position in this vector is the expected position under the root. Only the text of the
    // devices category depends on the view.
    const std::vector<std::pair<int, int>> categories = {
        {NodeAllDevices, flat ? tree_view_ids::kAllDevicesFlat : tree_view_ids::kAllDevicesMap},
        {NodeAllSoftware, tree_view_ids::kAllSoftware},
        {NodeLicenceCompliance, tree_view_ids::kLicenceCompliance},
        {NodeSoftwareCount, tree_view_ids::kSoftwareCount},
        {NodeAccessLogs, tree_view_ids::kAccessLogs},
        {NodeRecentChanges, tree_view_ids::kRecentChanges},
        {NodeSearch, tree_view_ids::kSearch},
        {NodeVendors, tree_view_ids::kVendors},
        {NodeSettings, tree_view_ids::kSettings},
        {NodeOperators, tree_view_ids::kOperators}};
    // Must stop the test on a mismatch, since the loop below uses the child's index on the vector.
    ASSERT_EQ(root->childCount(), static_cast<int>(categories.size()));
    for (int i = 0; i < root->childCount(); ++i) {
      EXPECT_EQ(CTrevloInventoryManagerTreeView::KindOf(root->child(i)), categories[i].first) << i;
      EXPECT_EQ(root->child(i)->text(0), Text(categories[i].second)) << i;
    }
    // Every node has the image of its kind.
    for (QTreeWidgetItemIterator it(view.get()); *it; ++it)
      EXPECT_FALSE((*it)->icon(0).isNull()) << (*it)->text(0).toStdString();
    // Start-up selects and expands the devices.
    EXPECT_EQ(view->CurrentNodeKind(), NodeAllDevices);
    EXPECT_TRUE(Find({{NodeAllDevices}})->isExpanded());
    EXPECT_EQ(pane.Last(), "ShowDevices ");
  }
}

TEST_P(TreeViewTest, DevicesAreAFlatListOrTheNetworkMapOfTheirLinks) {
  // The six property nodes of a Windows device in the flat view.
  auto withProperties = [](std::vector<std::string> lines, const std::string& device) {
    // Appends the device's line and its six property lines to a copy and returns it, so the
    // expected list is built up step by step. The leading spaces match the indent that Dump() adds
    // for one level.
    lines.push_back(device);
    for (const char* property : {"  Logical Drives [2] 0", "  Display Adapters [17] 0", "  Printers [18] 0",
                                 "  Network Adapters [19] 0", "  Software [3] 0", "  Access Log [13] 0"})
      lines.push_back(property);
    return lines;
  };
  // The number in brackets is the node's kind and the last one its value, here the device's Type.
  // Types 0, 1 and 2 are the ones expected with property nodes; types 3, 5, 7, 17 and 1000 have
  // none.
  std::vector<std::string> flat = {"AARDVARK [23] 7"};
  flat = withProperties(flat, "ALPHA [21] 0");
  flat = withProperties(flat, "BETA [20] 2");
  // gamma stands between BETA and LOOP1, so the order ignores case. A byte order would put the
  // lower-case name after ZED.
  for (const char* line : {"gamma [25] 3", "LOOP1 [27] 5", "LOOP2 [38] 1000"}) flat.push_back(line);
  flat = withProperties(flat, "ORPHAN [22] 1");
  flat.push_back("PRINTER [32] 17");
  flat = withProperties(flat, "ZED [22] 1");
  // Devices linked to a missing device or in a loop are not on the map.
  const std::vector<std::string> map = {"ALPHA [21] 0", "  AARDVARK [23] 7", "  BETA [20] 2", "    gamma [25] 3",
                                        "PRINTER [32] 17", "ZED [22] 1"};
  const struct {
    int flatView;
    std::vector<std::string> devices;
  } cases[] = {{1, flat}, {0, map}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flatView);
    Start(c.flatView);
    EXPECT_EQ(Below({{NodeAllDevices}}), c.devices);
    // The vendor branch is the same in both views. Its two subnodes have the value 0; the vendor's
    // id is on the vendor node.
    const std::vector<std::string> vendors = {
        "Acme [8] " + std::to_string(acme), "  Applications [9] 0", "  Licences [15] 0",
        "Borland [8] " + std::to_string(borland), "  Applications [9] 0", "  Licences [15] 0"};
    EXPECT_EQ(Below({{NodeVendors}}), vendors);
  }
  // Devices left off the map, such as ORPHAN and the two of the loop, are not reported to the
  // operator.
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_P(TreeViewTest, ADatabaseErrorIsReportedOnceAndAFailedDeviceFillLeavesTheTreeEmpty) {
  const struct {
    const char* breaking;
    int nodes;  // after the rebuild
  } cases[] = {
      // The root, its categories, the filters of the recent changes, the map's devices.
      {"ALTER TABLE Vendors RENAME TO VendorsAway;", 1 + 10 + 3 + 6},
      {"ALTER TABLE Hardware RENAME TO HardwareAway;", 0},
  };
  Start();
  // The cases build on each other: Vendors is still away when Hardware goes too. With two tables
  // missing there is still only one report, so the rebuild has to stop at the failed devices and
  // not go on to read the vendors.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.breaking);
    Db().Execute(c.breaking);
    prompter.shown.clear();
    view->Rebuild();
    int nodes = 0;
    for (QTreeWidgetItemIterator it(view.get()); *it; ++it) ++nodes;
    // In the first case the devices were filled before the vendors failed, so 1 + 10 + 3 + 6 = 20
    // nodes remain. In the second nothing is left, not even the root.
    EXPECT_EQ(nodes, c.nodes);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
    // Holds in both cases: after a failed rebuild there is no current node, even when 20 nodes are
    // shown.
    EXPECT_EQ(view->CurrentNode(), nullptr);
    // A cursor set for the time of the rebuild has to be restored on the error path as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  // Without a tree no command acts.
  view->OnCommand(kCmdDeleteDevices);
  // Still the report of the second case. The command added no question of its own.
  EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST_P(TreeViewTest, ADeviceThatCannotBeLoadedOpensNoSheet) {
  Start(1);
  Select(Find({{NodeAllDevices}, {-1, "ZED"}}));
  // Removes the row behind the tree's back. The node is still there and selected, so the command
  // starts normally and fails only when it loads the device.
  Db().Execute("DELETE FROM Hardware WHERE MachineID = 'ZED';");
  pane.calls.clear();
  // A sheet that opened anyway is closed, and counted.
  int sheets = 0;
  // A modal sheet would block OnCommand(), so the check runs from a timer that fires inside the
  // sheet's own event loop. The timer is local and ends with the test.
  QTimer closer;
  closer.setInterval(10);
  QObject::connect(&closer, &QTimer::timeout, [&sheets] {
    if (auto* sheet = qobject_cast<CComputerPropSheet*>(QApplication::activeModalWidget())) {
      ++sheets;
      sheet->done(kSheetCancel);
    }
  });
  closer.start();
  view->OnCommand(kCmdDeviceProperties);
  EXPECT_EQ(sheets, 0);
  EXPECT_EQ(prompter.shown.size(), 1u);  // the load's report
  EXPECT_TRUE(pane.calls.empty());
}

TEST_P(TreeViewTest, SelectKindSelectsItsCategoryAndExpandsOnlyTheOnesWithChildren) {
  Start();
  // The cases run in order on one tree, each starting from the selection the previous one left.
  // Expansion does not follow from having children: the recent changes have three filter nodes
  // below them, yet selecting that category leaves them folded.
  const struct {
    int kind;
    bool selects;
    bool expands;
    std::string call;
  } cases[] = {
      {NodeVendors, true, true, "ShowVendors 0"},       {NodeOperators, true, true, "ShowOperators "},
      {NodeAllSoftware, true, false, "ShowSoftware "},  {NodeLicenceCompliance, true, false, "ShowCompliance"},
      {NodeSoftwareCount, true, false, "ShowSoftwareCount"}, {NodeSettings, true, false, "ShowSettings"},
      {NodeAccessLogs, true, false, "ShowAccessLogs "}, {NodeSearch, true, false, "RunSearch"},
      {NodeRecentChanges, true, false, "ShowRecentChanges 0 "},
      {NodeAllDevices, true, true, "ShowDevices "},
      // Selected already: its list is shown again.
      {NodeAllDevices, true, true, "ShowDevices "},
      {NodeRoot, false, false, ""},                     {NodeVendor, false, false, ""},
      {NodeDeviceDrives, false, false, ""},             {NodeDevice, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Kinds that are no category under the root must change nothing. For those four cases the
    // selection stays on the devices, left by the case before them.
    const int before = view->CurrentNodeKind();
    pane.calls.clear();
    view->SelectKind(c.kind);
    EXPECT_EQ(view->CurrentNodeKind(), c.selects ? c.kind : before);
    EXPECT_EQ(pane.Last(), c.call);
    // Find() looks among the root's children, so it gives null for kinds such as NodeVendor and
    // the expansion is checked only for categories.
    if (QTreeWidgetItem* category = Find({{c.kind}}); category && c.selects) {
      EXPECT_EQ(category->isExpanded(), c.expands);
    }
  }
}

TEST_P(TreeViewTest, EachNodeShowsItsListAndLeavesItsViewKey) {
  Start(1);
  const std::string b = std::to_string(borland);
  // The nodes under a device leave that device's identifier as the key, and those under a vendor
  // leave the vendor's name and id. The filters of the recent changes pass their number and name
  // to the list but leave an empty key.
  const struct {
    std::vector<Step> path;
    std::string call;
    std::string keyText;
    long keyNumber;
  } cases[] = {
      {{{NodeAllDevices}}, "ShowDevices ", "", 0},
      {{{NodeAllDevices}, {-1, "BETA"}, {NodeDeviceDrives}}, "ShowDrives BETA", "BETA", 0},
      {{{NodeAllDevices}, {-1, "BETA"}, {NodeDeviceGraphics}}, "ShowAdapters BETA", "BETA", 0},
      {{{NodeAllDevices}, {-1, "BETA"}, {NodeDevicePrinters}}, "ShowPrinters BETA", "BETA", 0},
      {{{NodeAllDevices}, {-1, "BETA"}, {NodeDeviceNetwork}}, "ShowNetwork BETA", "BETA", 0},
      {{{NodeAllDevices}, {-1, "BETA"}, {NodeDeviceSoftware}}, "ShowSoftware BETA", "BETA", 0},
      {{{NodeAllDevices}, {-1, "BETA"}, {NodeDeviceAccessLog}}, "ShowAccessLogs BETA", "BETA", 0},
      {{{NodeAllDevices}, {-1, "PRINTER"}}, "ShowDevices PRINTER", "PRINTER", 0},
      {{{NodeAllSoftware}}, "ShowSoftware ", "", 0},
      {{{NodeLicenceCompliance}}, "ShowCompliance", "", 0},
      {{{NodeSoftwareCount}}, "ShowSoftwareCount", "", 0},
      {{{NodeAccessLogs}}, "ShowAccessLogs ", "", 0},
      {{{NodeRecentChanges}}, "ShowRecentChanges 0 ", "", 0},
      {{{NodeRecentChanges}, {NodeChangesOf, "Software Added"}}, "ShowRecentChanges 1 Software Added", "", 0},
      {{{NodeRecentChanges}, {NodeChangesOf, "Software Removed"}}, "ShowRecentChanges 2 Software Removed", "", 0},
      {{{NodeRecentChanges}, {NodeChangesOf, "Hardware Changed"}}, "ShowRecentChanges 3 Hardware Changed", "", 0},
      {{{NodeSearch}}, "RunSearch", "", 0},
      {{{NodeVendors}}, "ShowVendors 0", "", 0},
      {{{NodeVendors}, {NodeVendor, "Borland"}}, "ShowVendors " + b, "Borland", borland},
      {{{NodeVendors}, {NodeVendor, "Borland"}, {NodeVendorApps}}, "ShowVendorApps Borland " + b, "Borland", borland},
      {{{NodeVendors}, {NodeVendor, "Borland"}, {NodeVendorLicences}}, "ShowVendorLicences Borland " + b, "Borland",
       borland},
      {{{NodeSettings}}, "ShowSettings", "", 0},
      {{{NodeOperators}}, "ShowOperators ", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    QTreeWidgetItem* node = Find(c.path);
    Select(node);
    // Compares the whole record, not just the last call, so a selection that filled the list twice
    // would fail.
    EXPECT_EQ(pane.calls, std::vector<std::string>{c.call});
    // The pane has set its own key during the fill. Reading the node's key here shows that the
    // tree set it afterwards.
    EXPECT_EQ(document->ViewKeyText(), c.keyText);
    EXPECT_EQ(document->ViewKeyNumber(), c.keyNumber);
    EXPECT_EQ(view->CurrentNode(), node);
    EXPECT_EQ(view->CurrentNodeKind(), CTrevloInventoryManagerTreeView::KindOf(node));
  }
  // The list fills without redrawing and redraws after.
  EXPECT_EQ(pane.redrawingCalls, 0);
  EXPECT_TRUE(pane.updatesEnabled());
}

TEST_P(TreeViewTest, ADeviceOfTheMapShowsTheDevicesLinkedToIt) {
  Start(0);
  // BETA is linked to ALPHA, so on the map its node is a child of ALPHA's and the path has to name
  // both.
  Select(Find({{NodeAllDevices}, {-1, "ALPHA"}, {-1, "BETA"}}));
  EXPECT_EQ(pane.calls, std::vector<std::string>{"ShowDevices BETA"});
  EXPECT_EQ(document->ViewKeyText(), "BETA");
}

TEST_P(TreeViewTest, TheRootEmptiesTheListUnderTheDatabaseTitleAndKeepsTheMode) {
  Start();
  // A mode other than that of the devices selected on start-up, so that the last expectation can
  // tell a kept mode from a reset one.
  document->SetView(NodeSoftwareCount);
  Select(Find({}));
  // Clear() sets no key in the pane, so the empty key and the 0 below come from the tree.
  EXPECT_EQ(pane.calls, std::vector<std::string>{"Clear"});
  EXPECT_EQ(document->Title(), Text(tree_view_ids::kRootTitle));
  EXPECT_EQ(document->ViewKeyText(), "");
  EXPECT_EQ(document->ViewKeyNumber(), 0);
  EXPECT_EQ(document->ViewMode(), NodeSoftwareCount);
}

TEST_P(TreeViewTest, OperatorsBelowAdministratorSeeOnlyTheirOwnRow) {
  // The level alone varies. The identifier in the calls is Administrator in the two lower cases as
  // well, so the restriction depends on the level and not on the name. The key stays empty even
  // when the call carries an identifier.
  const struct {
    int level;
    std::string call;
  } cases[] = {{kLevelOperator, "ShowOperators Administrator"},
               {kLevelManager, "ShowOperators Administrator"},
               {kLevelAdministrator, "ShowOperators "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Start(0, c.level);
    Select(Find({{NodeOperators}}));
    EXPECT_EQ(pane.calls, std::vector<std::string>{c.call});
    EXPECT_EQ(document->ViewKeyText(), "");
  }
}

TEST_P(TreeViewTest, DoubleClickingShowsTheListAgainAndTheRootOnlyItsTitle) {
  Start();
  // Clears the record and then double-clicks the node's centre. The first click alone selects a
  // node that was not selected, so such a node shows its list once for the selection and once more
  // for the double-click.
  auto doubleClick = [this](QTreeWidgetItem* node) {
    pane.calls.clear();
    view->scrollToItem(node);
    const QPoint at = view->visualItemRect(node).center();
    // What the window system sends for a double-click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
  };
  // The search runs again, also on the node selected already.
  QTreeWidgetItem* search = Find({{NodeSearch}});
  // Selected beforehand, so the first click changes nothing and the one expected RunSearch comes
  // from the double-click.
  Select(search);
  doubleClick(search);
  EXPECT_EQ(pane.calls, std::vector<std::string>{"RunSearch"});
  QTreeWidgetItem* vendor = Find({{NodeVendors}, {NodeVendor, "Acme"}});
  doubleClick(vendor);
  // Acme was not selected: the first of these calls is the selection's, the second the
  // double-click's.
  EXPECT_EQ(pane.calls, (std::vector<std::string>{"ShowVendors " + std::to_string(acme),
                                                  "ShowVendors " + std::to_string(acme)}));
  EXPECT_TRUE(vendor->isExpanded());  // the tree's own expansion still happens
  // The root: only its title; the list and the key are kept, the tree collapses.
  QTreeWidgetItem* root = Find({});
  Select(root);
  // Drops the Clear that selecting the root recorded. The title and key set next are values the
  // tree would not set itself, so it shows which of them the double-click touches.
  pane.calls.clear();
  document->SetTitle("another");
  document->SetViewKey("key", 5);
  doubleClick(root);
  EXPECT_TRUE(pane.calls.empty());
  EXPECT_EQ(document->Title(), Text(tree_view_ids::kRootTitle));
  EXPECT_EQ(document->ViewKeyText(), "key");
  EXPECT_EQ(document->ViewKeyNumber(), 5);
  // The root is expanded from start-up on, so the tree's usual toggling on a double-click closes
  // it.
  EXPECT_FALSE(root->isExpanded());
}

TEST_P(TreeViewTest, EachKindHasItsMenuWithTheItemsOfTheLevel) {
  const struct {
    std::vector<Step> path;
    std::vector<int> items;  // none: no menu
  } nodes[] = {
      {{}, {}},
      {{{NodeAllDevices}}, {}},
      {{{NodeAllDevices}, {-1, "ZED"}}, {kCmdDeviceProperties, kCmdAddDevice, kCmdDeleteDevices}},
      {{{NodeAllDevices}, {-1, "PRINTER"}}, {kCmdDeviceProperties, kCmdAddDevice, kCmdDeleteDevices}},
      {{{NodeAllDevices}, {-1, "ZED"}, {NodeDeviceAccessLog}}, {kCmdClearAccessLog}},
      {{{NodeAllDevices}, {-1, "ZED"}, {NodeDeviceSoftware}}, {}},
      {{{NodeAccessLogs}}, {kCmdClearAccessLog}},
      {{{NodeAllSoftware}}, {}},
      {{{NodeSearch}}, {}},
      {{{NodeVendors}}, {kCmdAddVendor}},
      {{{NodeVendors}, {NodeVendor, "Acme"}},
       {kCmdAddApplication, kCmdAddLicences, kCmdModifyVendor, kCmdDeleteVendors}},
      {{{NodeVendors}, {NodeVendor, "Acme"}, {NodeVendorApps}}, {kCmdAddApplication}},
      {{{NodeVendors}, {NodeVendor, "Acme"}, {NodeVendorLicences}}, {kCmdAddLicences}},
      {{{NodeSettings}}, {}},
      {{{NodeOperators}}, {kCmdAddOperator}},
  };
  // The levels do not change which items a menu has, only which are enabled. A manager loses
  // adding operators and deleting devices; an operator keeps just the device's properties and
  // adding a device.
  const struct {
    int level;
    std::set<int> disabled;
  } levels[] = {{kLevelAdministrator, {}},
                {kLevelManager, {kCmdAddOperator, kCmdDeleteDevices}},
                {kLevelOperator,
                 {kCmdClearAccessLog, kCmdAddVendor, kCmdDeleteVendors, kCmdModifyVendor, kCmdAddApplication,
                  kCmdAddLicences, kCmdAddOperator, kCmdDeleteDevices}}};
  for (const auto& l : levels) {
    // The flat view is needed because the property nodes under a device, such as its access log,
    // are not on the map.
    Start(1, l.level);
    for (const auto& n : nodes) {
      const QTreeWidgetItem* node = Find(n.path);
      ASSERT_NE(node, nullptr);
      SCOPED_TRACE(l.level);
      SCOPED_TRACE(node->text(0).toStdString());
      // The caller owns the menu that ContextMenu() returns. It is built here without being shown,
      // so no event loop is involved.
      std::unique_ptr<QMenu> menu(view->ContextMenu(node));
      if (n.items.empty()) {
        EXPECT_EQ(menu, nullptr);
        continue;
      }
      ASSERT_NE(menu, nullptr);
      std::vector<int> items;
      for (QAction* action : menu->actions()) {
        items.push_back(action->data().toInt());
        // Items beyond the level stay in the menu, disabled, which is why the full list is
        // compared afterwards for each level.
        EXPECT_EQ(action->isEnabled(), !l.disabled.count(items.back())) << items.back();
      }
      EXPECT_EQ(items, n.items);
    }
  }
}

TEST_P(TreeViewTest, ARightClickedNodeIsTheOneItsMenuActsOnAndTheSelectionStays) {
  Start(1);
  QTreeWidgetItem* zed = Find({{NodeAllDevices}, {-1, "ZED"}});
  Select(zed);
  pane.calls.clear();
  // Answers the first question only. No answer is set for the later deletion of PRINTER, which is
  // expected to go through.
  prompter.answers = {MessageAnswer::No};
  WhenMenuOpens([](QMenu& menu) { Choose(menu, kCmdDeleteDevices); });
  RightClick(Find({{NodeAllDevices}, {-1, "BETA"}}));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, context.module.Format(kStringConfirmDeleteDevice, {"BETA"}));
  // The current node, on which commands act, moves to the right-clicked one while the highlighted
  // selection stays on ZED. The two must not be taken for each other when reading the tree's
  // state.
  EXPECT_EQ(view->CurrentNode()->text(0), "BETA");
  EXPECT_EQ(view->selectedItems(), QList<QTreeWidgetItem*>{zed});
  EXPECT_TRUE(pane.calls.empty());  // no list follows the right-click
  EXPECT_EQ(Count("Hardware", "MachineID = 'BETA'"), 1);
  // Outside any node: no menu, and no node for the commands.
  RightClickAt(QPoint(5, view->viewport()->height() - 5));
  // A right-click on blank space has to drop the node kept from the earlier one. Otherwise the
  // next command would still act on BETA.
  EXPECT_EQ(view->CurrentNode(), nullptr);
  EXPECT_EQ(view->selectedItems(), QList<QTreeWidgetItem*>{zed});
  view->OnCommand(kCmdDeleteDevices);
  EXPECT_EQ(prompter.shown.size(), 1u);
  // Yes deletes the right-clicked device, not the selected one.
  WhenMenuOpens([](QMenu& menu) { Choose(menu, kCmdDeleteDevices); });
  RightClick(Find({{NodeAllDevices}, {-1, "PRINTER"}}));
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[1].text, context.module.Format(kStringConfirmDeleteDevice, {"PRINTER"}));
  EXPECT_EQ(Count("Hardware", "MachineID = 'PRINTER'"), 0);
  EXPECT_EQ(Count("Hardware", "MachineID = 'ZED'"), 1);
  EXPECT_EQ(Find({{NodeAllDevices}, {-1, "PRINTER"}}), nullptr);
}

TEST_P(TreeViewTest, AnApplicationAddedFromAVendorsApplicationsNodeShowsThatVendorsApplications) {
  Start();
  // Puts the selection in another branch, so the expectations below can tell the right-clicked
  // node from the selected one.
  Select(Find({{NodeAllSoftware}}));
  pane.calls.clear();
  WhenMenuOpens([](QMenu& menu) { Choose(menu, kCmdAddApplication); });
  // Armed before the right-click, together with the menu's action, because RightClick() returns
  // only after both the menu and the dialog it leads to have closed.
  test::WhenModalDialogOpens<CApplicationDlg>([](CApplicationDlg& dialog) {
    TypeInto(dialog.Control<QLineEdit>(application_dlg_ids::kName), "Writer");
    TypeInto(dialog.Control<QLineEdit>(application_dlg_ids::kFileName), "writer.exe");
    PressOK(dialog);
  });
  RightClick(Find({{NodeVendors}, {NodeVendor, "Borland"}, {NodeVendorApps}}));
  EXPECT_EQ(Scalar("SELECT VendorID FROM Apps WHERE Name = 'Writer';"), std::to_string(borland));
  EXPECT_EQ(pane.calls, std::vector<std::string>{"ShowVendorApps Borland " + std::to_string(borland)});
  // The list shows Borland's applications although the tree's current node is the software
  // category. The command did not move the selection to the node it acted on.
  EXPECT_EQ(view->CurrentNodeKind(), NodeAllSoftware);
  EXPECT_TRUE(document->ConfigChanged());
  EXPECT_EQ(pane.redrawingCalls, 0);
}

TEST_P(TreeViewTest, QuestionsComeBeforeDeletingAndEachYesChangesItsTables) {
  Start(1);
  // The order matters, as each answer acts on what the last one left. Of the three log rows a No
  // keeps 3; a Yes for ALPHA removes two, and "ZED1" joins the lowest remaining device, ZED, with
  // the count 1. A No for all logs keeps that 1 and a Yes leaves 0. The No for a device or vendor
  // comes before the Yes that deletes it.
  const struct {
    std::vector<Step> path;
    int command;
    MessageAnswer answer;
    QString question;
    std::string check;     // a count after the answer
    std::string expected;
    std::string lastCall;  // of the list after a Yes
  } cases[] = {
      {{{NodeAllDevices}, {-1, "ALPHA"}, {NodeDeviceAccessLog}}, kCmdClearAccessLog, MessageAnswer::No,
       context.module.Format(kStringConfirmClearDeviceLog, {"ALPHA"}), "SELECT COUNT(*) FROM AccessLogs", "3", ""},
      {{{NodeAllDevices}, {-1, "ALPHA"}, {NodeDeviceAccessLog}}, kCmdClearAccessLog, MessageAnswer::Yes,
       context.module.Format(kStringConfirmClearDeviceLog, {"ALPHA"}),
       "SELECT MIN(MachineID) || COUNT(*) FROM AccessLogs", "ZED1", "ShowAccessLogs ALPHA"},
      {{{NodeAccessLogs}}, kCmdClearAccessLog, MessageAnswer::No, Text(kStringConfirmClearAllLogs),
       "SELECT COUNT(*) FROM AccessLogs", "1", ""},
      {{{NodeAccessLogs}}, kCmdClearAccessLog, MessageAnswer::Yes, Text(kStringConfirmClearAllLogs),
       "SELECT COUNT(*) FROM AccessLogs", "0", "ShowAccessLogs "},
      {{{NodeAllDevices}, {-1, "ZED"}}, kCmdDeleteDevices, MessageAnswer::No,
       context.module.Format(kStringConfirmDeleteDevice, {"ZED"}),
       "SELECT COUNT(*) FROM Hardware WHERE MachineID = 'ZED'", "1", ""},
      {{{NodeAllDevices}, {-1, "ZED"}}, kCmdDeleteDevices, MessageAnswer::Yes,
       context.module.Format(kStringConfirmDeleteDevice, {"ZED"}),
       "SELECT COUNT(*) FROM Hardware WHERE MachineID = 'ZED'", "0", "ShowDevices "},
      {{{NodeVendors}, {NodeVendor, "Acme"}}, kCmdDeleteVendors, MessageAnswer::No,
       context.module.Format(tree_view_ids::kVendorQuestion, {"Acme"}),
       "SELECT COUNT(*) FROM Vendors WHERE Name = 'Acme'", "1", ""},
      {{{NodeVendors}, {NodeVendor, "Acme"}}, kCmdDeleteVendors, MessageAnswer::Yes,
       context.module.Format(tree_view_ids::kVendorQuestion, {"Acme"}),
       "SELECT COUNT(*) FROM Vendors WHERE Name = 'Acme'", "0", "ShowVendors 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question.toStdString());
    SCOPED_TRACE(c.answer == MessageAnswer::Yes ? "yes" : "no");
    Select(Find(c.path));
    // Selecting the node has already shown a list. Without this, a No would find that call as the
    // last one instead of none.
    pane.calls.clear();
    prompter.shown.clear();
    prompter.answers = {c.answer};
    // Reset for each case, so the flag checked below was set by this command and not by an earlier
    // one.
    document->SetConfigChanged(false);
    view->OnCommand(c.command);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, c.question);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(Scalar(c.check), c.expected);
    EXPECT_EQ(pane.Last(), c.lastCall);
    // Deleting a vendor changes what the agents are configured with.
    EXPECT_EQ(document->ConfigChanged(), c.command == kCmdDeleteVendors && c.answer == MessageAnswer::Yes);
  }
  // The deleted device and vendor left the tree.
  EXPECT_EQ(Find({{NodeAllDevices}, {-1, "ZED"}}), nullptr);
  EXPECT_EQ(Find({{NodeVendors}, {NodeVendor, "Acme"}}), nullptr);
  EXPECT_NE(Find({{NodeVendors}, {NodeVendor, "Borland"}}), nullptr);
  // Covers the whole run of cases, since the counter is reset only in Start().
  EXPECT_EQ(pane.redrawingCalls, 0);
}

TEST_P(TreeViewTest, CatalogAndOperatorDialogsAddAndTheirListFollows) {
  Start();
  const std::string a = std::to_string(acme);
  const std::string b = std::to_string(borland);
  const struct {
    std::vector<Step> path;
    int command;
    // Only arms the handler and returns; the dialog opens later, from OnCommand().
    std::function<void()> drive;  // fills the dialog and presses OK
    std::string check;
    std::string expected;
    std::vector<std::string> calls;  // of the list after OK
  } cases[] = {
      {{{NodeVendors}},
       kCmdAddVendor,
       [] {
         test::WhenModalDialogOpens<CVendorDlg>([](CVendorDlg& dialog) {
           // The new vendor also needs a node, so the expected calls are a Clear and then the list
           // of the vendors category. The other cases expect one call only.
           TypeInto(dialog.Control<QLineEdit>(vendor_dlg_ids::kName), "Quill");
           PressOK(dialog);
         });
       },
       "SELECT COUNT(*) FROM Vendors WHERE Name = 'Quill'",
       "1",
       {"Clear", "ShowVendors 0"}},
      {{{NodeVendors}, {NodeVendor, "Borland"}},
       kCmdModifyVendor,
       [] {
         test::WhenModalDialogOpens<CVendorDlg>([](CVendorDlg& dialog) {
           // TypeInto() adds to the present text, and without clearing the result would be
           // "BorlandInprise". The rename keeps the VendorID, so the check and the expected call
           // still use Borland's id.
           dialog.Control<QLineEdit>(vendor_dlg_ids::kName)->clear();
           TypeInto(dialog.Control<QLineEdit>(vendor_dlg_ids::kName), "Inprise");
           PressOK(dialog);
         });
       },
       "SELECT Name FROM Vendors WHERE VendorID = " + b,
       "Inprise",
       {"ShowVendors " + b}},
      // On the vendor node itself the applications node is selected, which shows them.
      {{{NodeVendors}, {NodeVendor, "Acme"}},
       kCmdAddApplication,
       [] {
         test::WhenModalDialogOpens<CApplicationDlg>([](CApplicationDlg& dialog) {
           // Acme already has Rocket, so the count reaches 2. The application is added from the
           // vendor node, yet the list expected is that of the applications node.
           TypeInto(dialog.Control<QLineEdit>(application_dlg_ids::kName), "Anvil");
           PressOK(dialog);
         });
       },
       "SELECT COUNT(*) FROM Apps WHERE VendorID = " + a,
       "2",
       {"ShowVendorApps Acme " + a}},
      {{{NodeVendors}, {NodeVendor, "Acme"}, {NodeVendorLicences}},
       kCmdAddLicences,
       [] {
         test::WhenModalDialogOpens<CLicenceDlg>([](CLicenceDlg& dialog) {
           TypeInto(dialog.Control<QLineEdit>(licence_dlg_ids::kCopies), "25");
           PressOK(dialog);
         });
       },
       "SELECT Copies FROM Licences",
       "25",
       {"ShowVendorLicences Acme " + a}},
      {{{NodeOperators}},
       kCmdAddOperator,
       [] {
         test::WhenModalDialogOpens<CTemplateDialog>([](CTemplateDialog& dialog) {
           ASSERT_NE(dynamic_cast<COperatorDlg*>(&dialog), nullptr);
           EXPECT_TRUE(
               dialog.Control<QComboBox>(operator_dlg_ids::kLevel)->isEnabled());  // an Administrator chooses the level
           TypeInto(dialog.Control<QLineEdit>(operator_dlg_ids::kIdentifier), "jdoe");
           TypeInto(dialog.Control<QLineEdit>(operator_dlg_ids::kPassword), "pw");
           TypeInto(dialog.Control<QLineEdit>(operator_dlg_ids::kConfirmation), "pw");
           PressOK(dialog);
         });
       },
       "SELECT COUNT(*) FROM Operators WHERE OperatorID = 'jdoe'",
       "1",
       {"ShowOperators "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Select(Find(c.path));
    pane.calls.clear();
    // Has to come before OnCommand(), which does not return while its dialog is open.
    c.drive();
    view->OnCommand(c.command);
    EXPECT_EQ(Scalar(c.check), c.expected);
    EXPECT_EQ(pane.calls, c.calls);
  }
  // Looked up in the tree itself, as the table checks above would pass even if the new vendor had
  // no node.
  EXPECT_NE(Find({{NodeVendors}, {NodeVendor, "Quill"}}), nullptr);
  EXPECT_TRUE(Find({{NodeVendors}, {NodeVendor, "Acme"}})->isExpanded());
  EXPECT_EQ(pane.redrawingCalls, 0);
}

TEST_P(TreeViewTest, TheDeviceSheetsEndDecidesWhatFollows) {
  Start(1);
  // The case that deletes must stay last, as each case begins by selecting ZED. The 9 in the
  // cancelled addition is the number of devices the constructor inserts. A cancelled sheet makes
  // no list call at all, while a forced one leaves a check date on the device and shows that
  // device's list.
  const struct {
    int command;
    int sheetEnd;
    std::string check;
    std::string expected;
    std::vector<std::string> calls;
  } cases[] = {
      {kCmdDeviceProperties, kSheetCancel, "SELECT COUNT(*) FROM Hardware WHERE MachineID = 'ZED'", "1", {}},
      {kCmdDeviceProperties, kSheetForce, "SELECT COUNT(*) FROM Hardware WHERE MachineID = 'ZED' AND LastCheckDate IS NOT NULL",
       "1", {"ShowDevices ZED"}},
      {kCmdAddDevice, kSheetCancel, "SELECT COUNT(*) FROM Hardware", "9", {}},
      {kCmdDeviceProperties, kSheetDelete, "SELECT COUNT(*) FROM Hardware WHERE MachineID = 'ZED'", "0",
       {"Clear", "ShowDevices "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    SCOPED_TRACE(c.sheetEnd);
    Select(Find({{NodeAllDevices}, {-1, "ZED"}}));
    pane.calls.clear();
    // Ends the sheet with the given result and touches none of its pages, so what follows depends
    // on the result alone. Capturing the case by reference holds because the sheet closes before
    // OnCommand() returns.
    test::WhenModalDialogOpens<CComputerPropSheet>([&c](CComputerPropSheet& sheet) { sheet.done(c.sheetEnd); });
    view->OnCommand(c.command);
    EXPECT_EQ(Scalar(c.check), c.expected);
    EXPECT_EQ(pane.calls, c.calls);
  }
}

TREVLO_ON_BOTH_ENGINES(TreeViewTest);

}  // namespace
}  // namespace trevlo
