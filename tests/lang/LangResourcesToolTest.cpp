// The build step that fills the shared layouts with one language's texts, run
// as the build runs it: texts escaped for their file, the module's root put
// in, and every mismatch between layouts and table refused with nothing
// written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

// Passes each layout as NAME=PATH, so "1.ui" becomes "1.ui=" and its full path in the folder. The
// tests then look for the filled copy under the same name in out/.
test::ProgramResult RunTool(const test::TempFolder& folder, const std::vector<std::string>& layouts) {
  std::vector<std::string> arguments = {"--root", "TrevloLangXYZ", "--texts", folder / "texts.tsv",
                                        "--output", folder / "out"};
  for (const std::string& name : layouts) arguments.push_back(name + "=" + (folder / name));
  return test::RunProgram(TREVLO_LANG_RESOURCES_TOOL, arguments);
}

TEST(LangResourcesTool, FillsEachLayoutWithTheTextsEscapedForItsFile) {
  test::TempFolder folder;
  // The table has its own escapes beneath the C++ ones: four backslashes here are two in the file
  // and stand for one in the text. The first entry ends in CR LF, and the CR must not reach the
  // output.
  test::WriteBytes(folder / "texts.tsv",
                   "# a comment\n"
                   "\n"
                   "1.label.text\tR&D <\"Ñ\"> a@b\\\\c\r\n"
                   "menu.1.5\t&Print\\tCtrl+P \"x\" \\\\ two\\nlines\n");
  // A lone @ and "@x y@" are not keys, as a key holds no blank, so they must come through
  // unchanged instead of being reported as missing texts.
  test::WriteBytes(folder / "1.ui", "<string>@1.label.text@</string> <pixmap>:/@ROOT@/a.svg</pixmap> @ @x y@\n");
  test::WriteBytes(folder / "menus.json", "{\"text\": \"@menu.1.5@\", \"again\": \"@1.label.text@\"}\n");

  const test::ProgramResult result = RunTool(folder, {"1.ui", "menus.json"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(test::ReadBytes(folder / "out/1.ui"),
            "<string>R&amp;D &lt;&quot;Ñ&quot;&gt; a@b\\c</string> <pixmap>:/TrevloLangXYZ/a.svg</pixmap> @ @x y@\n");
  // The same text is escaped by the kind of file: in JSON the quotes and the backslash get a
  // backslash while & and < stay as they are. The table's \t and \n come out as JSON escapes, not
  // as raw control characters.
  EXPECT_EQ(test::ReadBytes(folder / "out/menus.json"),
            "{\"text\": \"&Print\\tCtrl+P \\\"x\\\" \\\\ two\\nlines\", "
            "\"again\": \"R&D <\\\"Ñ\\\"> a@b\\\\c\"}\n");
}

TEST(LangResourcesTool, RefusesAMismatchAndWritesNothing) {
  struct Case {
    const char* what;
    const char* table;
    const char* layout;
    const char* message;  // part of what it reports
  };
  // Positions in the messages are file and line, counted from 1. In the last case C:\temp\x holds
  // a valid \t, so it is the \x that gets the line refused.
  const Case cases[] = {
      {"a text the table lacks", "a.text\tA\n", "<string>@a.text@</string>\n<string>@b.text@</string>\n",
       "1.ui:2: the text table has no b.text"},
      {"a text no layout uses", "a.text\tA\nold.text\tB\n", "<string>@a.text@</string>\n",
       "texts.tsv:2: no layout uses old.text"},
      {"a key given twice", "a.text\tA\na.text\tB\n", "<string>@a.text@</string>\n",
       "texts.tsv:2: a.text is given already on line 1"},
      {"a line without a tab", "a.text A\n", "<string>@a.text@</string>\n", "texts.tsv:1: not KEY<TAB>TEXT"},
      {"an unknown escape", "a.text\tC:\\temp\\x\n", "<string>@a.text@</string>\n",
       "texts.tsv:1: a backslash that is not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    test::WriteBytes(folder / "texts.tsv", c.table);
    test::WriteBytes(folder / "1.ui", c.layout);
    // This layout has no fault and is passed first, so a tool that wrote each file as soon as it
    // was filled would leave out/ behind and fail the last check.
    test::WriteBytes(folder / "2.ui", "<string>fine</string>\n");
    const test::ProgramResult result = RunTool(folder, {"2.ui", "1.ui"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_FALSE(test::Exists(folder / "out")) << "nothing written";
  }
}

}  // namespace
}  // namespace trevlo
