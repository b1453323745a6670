/*
 * Checks that FormatInserts fills %1, %2 and so on from a list counted from one, turns escapes
 * into their characters, ends the text at %0 and leaves standing what it cannot fill.
 */
#include "platform/MessageFormat.h"

#include <gtest/gtest.h>

namespace trevlo {
namespace {

TEST(FormatInserts, FillsInsertsAndEscapesAsTheSystemFormatterDoes) {
  const std::vector<std::string> inserts = {"C:/", "two", "3"};
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Drive <%1>...", "Drive <C:/>..."},
      {"%2 then %1, %1 again", "two then C:/, C:/ again"},
      {"100%% done", "100% done"},
      {"line%nnext%ttab", "line\nnext\ttab"},
      {"kept%0 cut here", "kept"},
      {"missing %4 stays", "missing %4 stays"},
      {"%3%1", "3C:/"},
      {"trailing %", "trailing %"},
      {"no inserts at all", "no inserts at all"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatInserts(c.text, inserts), c.expected) << c.text;
}

TEST(FormatInserts, InsertTextIsNeverReadAsFormatting) {
  // Filling must be a single pass over the text: replacing insert by insert would go on to read
  // the %2 that the first one brought in.
  EXPECT_EQ(FormatInserts("<%1>", {"%2 %n %%"}), "<%2 %n %%>");
}

TEST(FormatInserts, ReadsTwoDigitInsertNumbers) {
  std::vector<std::string> inserts;
  for (int i = 1; i <= 12; ++i) inserts.push_back("v" + std::to_string(i));
  // Both digits belong to the number: v12, not v1 and a 2.
  EXPECT_EQ(FormatInserts("%12 %1", inserts), "v12 v1");
}

}  // namespace
}  // namespace trevlo
