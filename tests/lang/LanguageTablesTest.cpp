// The tables of the three modules agree: the same string numbers with the
// same inserts, column-heading lists with the same columns, every command
// with a prompt and a tip, the same menus, accelerators and toolbar.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "manager/shell/CommandIds.h"
#include "manager/ui/LanguageModule.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

const char* const kModules[] = {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"};

// The framework's commands whose prompt and tip the manager shows.
const int kFrameworkCommands[] = {kCmdPrintSetup, kCmdPrint,    kCmdPrintDirect,  kCmdPrintPreview, kCmdCopy,
                                  kCmdCut,        kCmdPaste,    kCmdUndo,         kCmdAbout,        kCmdExit,
                                  kCmdNextPane,   kCmdPreviousPane, kCmdToolbar,    kCmdStatusBar};

std::set<int> ManagerCommands() {
  std::set<int> ids(std::begin(kFrameworkCommands), std::end(kFrameworkCommands));
  // Command 850 lies outside this range although menu 600 holds it; the prompt and tip test picks
  // it up from the menu itself.
  for (int id = 800; id <= 848; ++id)
    if (id != 831) ids.insert(id);
  return ids;
}

// Every string number the manager looks up.
std::set<int> RequiredStrings() {
  std::set<int> ids = ManagerCommands();
  ids.insert({kStringCountPaneSizing, kStringDocumentTemplate, kStringAppTitle, kStringIdlePrompt,
              kStringIndicatorCaps, kStringIndicatorNum, kStringIndicatorScroll});
  // The column-heading lists checked below are among these strings: 1078 to 1105 here, and 1265 in
  // the next range.
  for (int id = 1000; id <= 1132; ++id) ids.insert(id);
  for (int id = 1218; id <= 1266; ++id)
    if (id != 1262) ids.insert(id);
  ids.insert(1267);  // a device id that cannot be a file name
  return ids;
}

// Returns a set, so a translation may reorder or repeat its inserts: "%1 of %2" and "%2: %1, %1"
// both give {%1, %2}. The optional second digit is taken when there is one, so "%12" counts as
// insert 12 and not as insert 1 followed by a 2.
std::set<QString> Inserts(const QString& text) {
  static const QRegularExpression insert(QStringLiteral("%[1-9][0-9]?"));
  std::set<QString> found;
  for (const QRegularExpressionMatch& match : insert.globalMatch(text)) found.insert(match.captured());
  return found;
}

TEST(LanguageTables, EveryModuleHoldsTheSameStringsWithTheSameInserts) {
  const CLanguageModule& english = test::Module(kModules[0]);
  // Only the English module is held against the required numbers. The others must then have
  // exactly the English set, so a string missing from or added to a single module fails as well.
  for (int id : RequiredStrings()) EXPECT_FALSE(english.String(id).isEmpty()) << "string " << id;
  for (const char* file : kModules) {
    const CLanguageModule& module = test::Module(file);
    EXPECT_EQ(module.StringIds(), english.StringIds()) << file;
    for (int id : english.StringIds())
      EXPECT_EQ(Inserts(module.String(id)), Inserts(english.String(id))) << file << " string " << id;
  }
}

TEST(LanguageTables, ColumnHeadingListsHaveTheirColumnsInEveryLanguage) {
  // Shown lists pad their headings with blanks (the options list ends with a
  // heading of blanks only); printed titles carry no blanks.
  const struct {
    int id;
    int columns;
    // True for titles that go to the printer, which must have no blanks at either end; shown
    // headings may end in blanks but not begin with one.
    bool printed;
  } lists[] = {{1078, 14, false}, {1079, 8, false},  {1080, 6, false},  {1081, 4, false},  {1082, 3, false},
               {1083, 5, false},  {1084, 5, false},  {1085, 5, false},  {1086, 5, false},  {1087, 8, false},
               {1088, 4, false},  {1089, 4, false},  {1090, 3, false},  {1091, 8, false},  {1265, 9, false},
               {1092, 11, true},  {1093, 8, true},   {1094, 6, true},   {1095, 4, true},   {1096, 3, true},
               {1097, 5, true},   {1098, 5, true},   {1099, 4, true},   {1100, 5, true},   {1101, 8, true},
               {1102, 4, true},   {1103, 4, true},   {1104, 3, true},   {1105, 8, true}};
  for (const char* file : kModules) {
    for (const auto& list : lists) {
      // The comma is the only separator, so a heading cannot contain one itself: a translated
      // "Name, first" would count as two columns. An empty string splits into one empty heading,
      // not into none.
      const QStringList headings = test::Module(file).String(list.id).split(',');
      EXPECT_EQ(headings.size(), list.columns) << file << " string " << list.id;
      // With a wrong count the column numbers no longer match their headings, so the checks below
      // would only add misleading failures.
      if (headings.size() != list.columns) continue;
      for (qsizetype column = 0; column < headings.size(); ++column) {
        const QString& heading = headings[column];
        const std::string where = std::string(file) + " string " + std::to_string(list.id) + " column " +
                                  std::to_string(column);
        // The fifth and last heading of list 1085 is the blank one: it must hold at least one
        // blank, so a list that merely ends in a comma fails.
        if (list.id == 1085 && column == 4) {
          EXPECT_FALSE(heading.isEmpty()) << where;
          EXPECT_TRUE(heading.trimmed().isEmpty()) << where;
        } else {
          EXPECT_FALSE(heading.trimmed().isEmpty()) << where;
          EXPECT_FALSE(heading.startsWith(' ')) << where;
        }
        if (list.printed) {
          EXPECT_EQ(heading, heading.trimmed()) << where;
        }
      }
    }
  }
}

// Adds to the set it is given, so the caller can start from the known commands and gather several
// menus into it. A popup contributes the commands inside it, at any depth, but not a number of its
// own.
void CollectCommands(const std::vector<CMenuItem>& items, std::set<int>& ids) {
  for (const CMenuItem& item : items) {
    if (item.IsPopup()) CollectCommands(item.items, ids);
    else if (!item.separator) ids.insert(item.id);
  }
}

TEST(LanguageTables, EveryCommandHasAPromptAndATip) {
  for (const char* file : kModules) {
    const CLanguageModule& module = test::Module(file);
    std::set<int> commands = ManagerCommands();
    for (int menu = 600; menu <= 618; ++menu) CollectCommands(module.Menu(menu), commands);
    for (int button : module.Toolbar(kResMainFrame).buttons)
      if (button != 0) commands.insert(button);
    for (int id : commands) {
      // The two halves are divided by a single line feed. Without one, first() and last() are the
      // same part and both pass the blank checks, so the count of 2 is what catches a missing
      // half.
      const QStringList parts = module.String(id).split('\n');
      EXPECT_EQ(parts.size(), 2) << file << " command " << id << ": " << module.String(id).toStdString();
      EXPECT_FALSE(parts.first().trimmed().isEmpty()) << file << " command " << id;
      EXPECT_FALSE(parts.last().trimmed().isEmpty()) << file << " command " << id;
    }
  }
}

// A menu's layout: command numbers, "|" for a separator, a popup in brackets.
std::string Shape(const std::vector<CMenuItem>& items) {
  // Each nested call starts with its own empty string, so no blank follows an opening bracket: a
  // popup of 833, 834, a separator and 850 gives "[833 834 | 850]".
  std::string shape;
  for (const CMenuItem& item : items) {
    if (!shape.empty()) shape += ' ';
    if (item.separator) shape += '|';
    else if (item.IsPopup()) shape += '[' + Shape(item.items) + ']';
    else shape += std::to_string(item.id);
  }
  return shape;
}

// The mnemonic letter of a caption ("&File" gives 'f'); a null character
// when it has none or more than one.
QChar Mnemonic(const QString& caption) {
  QChar mnemonic;
  int marks = 0;
  // Stops one short of the end because the body reads the character after the mark; an & that ends
  // the caption is therefore not counted.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    // A doubled && is a literal ampersand. Both characters are skipped, or the second would be
    // taken for a mark: "R&&D &File" gives 'f' with one mark, not two marks.
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    ++marks;
    // Lower case makes "&File" and "&find" clash, as a mnemonic is pressed without regard to case.
    mnemonic = caption[i + 1].toLower();
  }
  return marks == 1 ? mnemonic : QChar();
}

// Every entry of a popup has a caption with one mnemonic of its own, and a
// shortcut written after a tab is one that the accelerator table gives the
// same command.
void CheckCaptions(const std::vector<CMenuItem>& items, const std::vector<CAccelerator>& keys, const char* file,
                   int menu) {
  // A new set for each call, so a letter must be unique among the entries of one popup but may
  // come back in a popup nested inside it.
  std::set<QChar> mnemonics;
  for (const CMenuItem& item : items) {
    if (item.separator) continue;
    const QString caption = item.text.section('\t', 0, 0);
    const QChar mnemonic = Mnemonic(caption);
    // The null character from Mnemonic is neither letter nor number, so a caption with no mark or
    // with several fails here.
    EXPECT_TRUE(mnemonic.isLetterOrNumber()) << file << " menu " << menu << ": " << caption.toStdString();
    EXPECT_TRUE(mnemonics.insert(mnemonic).second)
        << file << " menu " << menu << ": mnemonic of " << caption.toStdString() << " used twice";
    if (item.text.contains('\t')) {
      // Portable text has fixed key names such as "Ctrl+P" in every locale, so the result does not
      // depend on the machine that runs the test. A caption with a translated key name would not
      // match the table.
      const QKeySequence shortcut(item.text.section('\t', 1), QKeySequence::PortableText);
      // Looks for any match, not the first entry of the command, since a command can have several
      // keys: copy has both Ctrl+C and Ctrl+Insert.
      const bool given = std::any_of(keys.begin(), keys.end(), [&](const CAccelerator& key) {
        return key.id == item.id && key.key == shortcut;
      });
      EXPECT_TRUE(given) << file << " menu " << menu << ": " << item.text.toStdString();
    }
    if (item.IsPopup()) CheckCaptions(item.items, keys, file, menu);
  }
}

TEST(LanguageTables, MenusHoldTheirCommandsInOrderInEveryLanguage) {
  const struct {
    int id;
    const char* shape;
  } menus[] = {
      {600,
       "[57607 57608 57609 57606 | [833 834 | 850] | 832 [836 837] | 57665] [57635 57634 57637] "
       "[846 | [838 839 | 840 841 842 | 843 844 845] | 848 | 59392 59393] [823 824 825 829 847 | 826] "
       "[827 835 828 830] [57664]"},
      {602, "[800 820 816]"},
      {603, "[801]"},
      {604, "[802]"},
      {605, "[805 808 804 803]"},
      {606, "[805]"},
      {607, "[808]"},
      {608, "[812]"},
      {609, "[800 820 816 817 822]"},
      {610, "[801]"},
      {611, "[802 804 803]"},
      {612, "[805 806 807]"},
      {613, "[808 809 810]"},
      {614, "[812 813 814]"},
      {615, "[811]"},
      {616, "[815]"},
      {617, "[818 819]"},
      {618, "[821]"},
  };
  for (const char* file : kModules) {
    const CLanguageModule& module = test::Module(file);
    for (const auto& menu : menus) {
      const std::vector<CMenuItem> popups = module.Menu(menu.id);
      EXPECT_EQ(Shape(popups), menu.shape) << file << " menu " << menu.id;
      // A context menu shows its popup's items, never the popup's title.
      const std::vector<CAccelerator> keys = module.Accelerators(kResMainFrame);
      // The main frame's menu is checked from the titles on its bar downwards, so these need
      // unique mnemonics too. For the others the check starts inside the first popup, and the test
      // for an empty list is needed because a failed shape check does not stop the loop.
      if (menu.id == kResMainFrame) CheckCaptions(popups, keys, file, menu.id);
      else if (!popups.empty()) CheckCaptions(popups.front().items, keys, file, menu.id);
    }
  }
}

TEST(LanguageTables, AcceleratorsAndToolbarAreTheSameInEveryModule) {
  // Entries are compared by position, so the order of each table counts as well as its contents. A
  // key without a modifier is wrapped in QKeyCombination by hand; with a modifier the | operator
  // already builds one.
  const struct {
    int table;
    std::vector<std::pair<QKeyCombination, int>> keys;
  } tables[] = {
      {kResMainFrame,
       {{Qt::CTRL | Qt::Key_C, kCmdCopy},
        {Qt::CTRL | Qt::Key_P, kCmdPrint},
        {Qt::CTRL | Qt::Key_V, kCmdPaste},
        {Qt::ALT | Qt::Key_Backspace, kCmdUndo},
        {Qt::SHIFT | Qt::Key_Delete, kCmdCut},
        {QKeyCombination(Qt::Key_F5), kCmdRefresh},
        {Qt::CTRL | Qt::Key_Insert, kCmdCopy},
        {Qt::SHIFT | Qt::Key_Insert, kCmdPaste},
        {QKeyCombination(Qt::Key_Tab), kCmdNextPane},
        {Qt::SHIFT | Qt::Key_Tab, kCmdPreviousPane},
        {Qt::CTRL | Qt::Key_X, kCmdCut},
        {Qt::CTRL | Qt::Key_Z, kCmdUndo}}},
      {kResPrintPreview,
       {{QKeyCombination(Qt::Key_PageDown), 58114},
        {QKeyCombination(Qt::Key_PageUp), 58115},
        {QKeyCombination(Qt::Key_Escape), 58112}}},
  };
  // A 0 is a gap between groups of buttons. The 13 other entries agree with the count in
  // ImagesTest.cpp, where 13 images of 16 pixels make the bitmap 208 wide, so a new button changes
  // both tests.
  const std::vector<int> buttons = {823, 824, 825, 829, 847, 0, 826, 0, 827, 828,
                                    0, 57607, 0, 839, 838, 0, 846, 0, 57664};
  for (const char* file : kModules) {
    const CLanguageModule& module = test::Module(file);
    for (const auto& table : tables) {
      const std::vector<CAccelerator> keys = module.Accelerators(table.table);
      EXPECT_EQ(keys.size(), table.keys.size()) << file << " accelerators " << table.table;
      // The loop below indexes both lists by the size of one, so lists of different length would
      // be read past the end.
      if (keys.size() != table.keys.size()) continue;
      for (size_t i = 0; i < keys.size(); ++i) {
        const std::string where = std::string(file) + " accelerators " + std::to_string(table.table) + " #" +
                                  std::to_string(i);
        EXPECT_EQ(keys[i].key, QKeySequence(table.keys[i].first)) << where;
        EXPECT_EQ(keys[i].id, table.keys[i].second) << where;
      }
    }
    EXPECT_EQ(module.Toolbar(kResMainFrame).buttons, buttons) << file;
  }
}

}  // namespace
}  // namespace trevlo
