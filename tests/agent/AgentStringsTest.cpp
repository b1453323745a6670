/*
 * Checks the agent's texts by number. German, French and Spanish must have a text for each listed
 * number, with the same numbered inserts as the English one, which serves as the reference. A
 * language without texts of its own must end up with the English ones.
 */
#include "agent/AgentStrings.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace trevlo {
namespace {

// A number missing from this list has no translation check, so extend it along with the texts.
const int kNumbers[] = {300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 500, 501, 502,
                        503, 504, 506, 507, 508, 509, 510, 57344};

// A multiset ignores order but keeps repeats: a translation may put %2 before %1, yet fails if it
// drops or doubles one.
std::multiset<std::string> Placeholders(const std::string& text) {
  std::multiset<std::string> found;
  const std::regex insert("%[0-9]+");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), insert); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

TEST(AgentStrings, EveryLanguageHasEveryTextWithTheSamePlaceholders) {
  const CAgentStrings english("en");
  for (const char* language : {"de", "fr", "es"}) {
    const CAgentStrings strings(language);
    EXPECT_EQ(strings.Language(), language);
    for (int id : kNumbers) {
      const std::string text = strings.Get(id);
      EXPECT_FALSE(text.empty()) << language << " " << id;
      EXPECT_EQ(Placeholders(text), Placeholders(english.Get(id))) << language << " " << id;
    }
    const AgentDialogTexts dialog = strings.Dialog();
    EXPECT_FALSE(dialog.intro.empty());
    EXPECT_FALSE(dialog.group.empty());
    EXPECT_EQ(dialog.caption, strings.Get(IDS_APP_TITLE));
  }
}

TEST(AgentStrings, ItalianAndOtherLanguagesGetTheEnglishTexts) {
  for (const char* language : {"it", "nl", ""}) {
    const CAgentStrings strings(language);
    // Language() tells the language in use, not the one asked for.
    EXPECT_EQ(strings.Language(), "en");
    EXPECT_EQ(strings.Get(IDS_STATUS_FINISHED), "Inventory finished.");
  }
  EXPECT_EQ(CAgentStrings("en").Format(IDS_STATUS_DRIVE, "/home/"),
            "Retrieving  Informations and Softwares for Logical Drive </home/>...");
  // An unknown number gives an empty string, not an error.
  EXPECT_EQ(CAgentStrings("en").Get(999), "");
}

}  // namespace
}  // namespace trevlo
