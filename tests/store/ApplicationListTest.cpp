/*
 * Checks the catalog lookups: by file name and size, and by name and version. A plain linear walk
 * written here is the reference, and the list's own FindByFile has to return the same entry as
 * that walk on 200 generated catalogs, sorted and unsorted. The hand-made lists pin single rules,
 * comparing IDs with -1 for no match, while the generated test compares addresses.
 */
#include "store/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/TextUtil.h"

namespace trevlo {
namespace {

// The parameters put file and size ahead of the defaulted name and version, while the aggregate
// takes name and version first.
CApplication App(int32_t id, const char* file, int32_t size, const char* name = "App", const char* version = "1") {
  return CApplication{id, name, version, file, size};
}

CApplicationList List(const std::vector<CApplication>& apps) {
  CApplicationList list;
  for (const CApplication& app : apps) list.Append(app);
  return list;
}

// The lookup exactly as the catalog rule states it, on any list.
const CApplication* ReferenceWalk(const CApplicationList& list, std::string_view file, uint32_t size) {
  // The exact size gets a full pass before size 0, which in the catalog means any size. A wanted
  // size of 0 just repeats the same pass.
  for (uint32_t wanted : {size, 0u}) {
    for (const CApplication& entry : list) {
      const int order = CompareNoCase(entry.Filename, file);
      if (order == 0 && static_cast<uint32_t>(entry.Filesize) == wanted) return &entry;
      // This leaves the inner loop alone, so the pass for size 0 still runs.
      if (order > 0) break;
    }
  }
  return nullptr;
}

int32_t IdOf(const CApplication* app) { return app ? app->AppID : -1; }

TEST(FindByFile, ExactSizeBeatsAnySizeAndTheFirstEqualEntryWins) {
  // An operating system is catalogued without a file name: no file finds it.
  const CApplicationList list = List({App(6, "", 0, "Debian GNU/Linux", "12"), App(1, "app.exe", 1000),
                                      App(2, "app.exe", 0), App(3, "APP.EXE", 1000), App(4, "winword.exe", 0),
                                      App(5, "Winword.exe", 0)});
  ASSERT_TRUE(list.IsInFileNameOrder());
  const struct {
    const char* file;
    uint32_t size;
    int32_t id;
  } cases[] = {
      {"app.exe", 1000, 1}, {"App.Exe", 1000, 1}, {"app.exe", 2000, 2}, {"app.exe", 0, 2},
      {"WINWORD.EXE", 77, 4}, {"winword.ex", 0, -1}, {"a", 0, -1}, {"zzz", 0, -1}, {"", 0, -1},
  };
  // For app.exe with 2000 no entry has that size, so the second pass gives ID 2; with 1000 the
  // walk ends at ID 1, ahead of its equal, ID 3.
  for (const auto& c : cases) {
    EXPECT_EQ(IdOf(list.FindByFile(c.file, c.size)), c.id) << c.file << " " << c.size;
    EXPECT_EQ(list.HasFileName(c.file), c.id != -1) << c.file;
  }
}

TEST(FindByFile, AnUnsortedCatalogGivesTheWalksResult) {
  // The walk stops at the first name that sorts after the file: b.exe hides
  // the a.exe behind it.
  const CApplicationList list = List({App(1, "b.exe", 0), App(2, "a.exe", 0), App(3, "c.exe", 0)});
  EXPECT_FALSE(list.IsInFileNameOrder());
  EXPECT_EQ(list.FindByFile("a.exe", 5), nullptr);
  EXPECT_FALSE(list.HasFileName("a.exe"));
  EXPECT_EQ(IdOf(list.FindByFile("b.exe", 5)), 1);
}

TEST(FindByFile, EqualsTheWalkOnGeneratedCatalogs) {
  // The fixed seed gives the same catalogs on each run, so the round named in a failure can be
  // repeated.
  std::mt19937 random(20261220);
  const char* names[] = {"a.exe", "A.EXE", "b.dll", "setup.exe", "Setup.exe", "word_x.exe", "wordx.exe",
                         "z", "Z", "_under.exe", "~tilde", "\xc3\xa9t\xc3\xa9.exe", "1.exe", "ab", "abc"};
  for (int round = 0; round < 200; ++round) {
    std::vector<CApplication> apps;
    // From 0 to 29 entries, so an empty catalog can come up too.
    const int count = static_cast<int>(random() % 30);
    for (int i = 0; i < count; ++i)
      apps.push_back(App(i + 1, names[random() % std::size(names)], static_cast<int32_t>(random() % 3) * 100));
    if (round % 2 == 0)
      std::stable_sort(apps.begin(), apps.end(), [](const CApplication& x, const CApplication& y) {
        return CompareNoCase(x.Filename, y.Filename) < 0;
      });
    const CApplicationList list = List(apps);
    // Odd rounds stay as drawn and may be sorted by chance, so their order is not asserted.
    if (round % 2 == 0) {
      ASSERT_TRUE(list.IsInFileNameOrder());
    }
    // No entry has size 300, so that size can match through a size 0 entry alone. Comparing
    // pointers also settles which of several equal entries wins.
    for (const char* file : names)
      for (uint32_t size : {0u, 100u, 200u, 300u})
        ASSERT_EQ(list.FindByFile(file, size), ReferenceWalk(list, file, size))
            << "round " << round << " file " << file << " size " << size;
  }
}

TEST(FindByNameVersion, MatchesNameAndVersionWithoutRegardToCase) {
  const CApplicationList list = List({App(1, "a.exe", 0, "Windows XP", "5.1"), App(2, "b.exe", 0, "Office", "2000"),
                                      App(3, "c.exe", 0, "office", "2000")});
  EXPECT_EQ(IdOf(list.FindByNameVersion("windows xp", "5.1")), 1);
  EXPECT_EQ(IdOf(list.FindByNameVersion("OFFICE", "2000")), 2);
  // Both calls form the key "Windows XP 5.1", so they must give the same entry.
  EXPECT_EQ(list.FindByNameVersion("Windows", "XP 5.1"), list.FindByNameVersion("Windows XP", "5.1"))
      << "the key is name and version joined by one blank";
  EXPECT_EQ(list.FindByNameVersion("Office", "97"), nullptr);
}

}  // namespace
}  // namespace trevlo
