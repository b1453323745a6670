// A large list's sorter against a stable sort of the same lines by the same
// keys: in one batch, and with a budget so small that the batches go to
// temporary files and are merged.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "manager/views/ListFunctions.h"
#include "manager/views/ListSort.h"

namespace trevlo {
namespace {

TEST(ListSorter, OrdersAsAStableSortByTheKeysInAnyBudget) {
  // Many lines of few values (ties across batches), a few unique ones, empty
  // ones, and texts that differ only in case (one key for several values).
  const char* const common[] = {"Edit", "edit", "EDIT", "", "zebra", "Zürich", "ZÜRICH", "a", "10", "9"};
  std::vector<std::string> values;
  unsigned seed = 11;
  for (int i = 0; i < 5000; ++i) {
    seed = seed * 1103515245 + 12345;
    values.push_back(i % 10 == 0 ? "unique " + std::to_string(seed >> 8) : common[(seed >> 16) % std::size(common)]);
  }
  // Lines handed over out of their order, as the pass in the keys' order does.
  std::vector<uint32_t> handed(values.size());
  std::iota(handed.begin(), handed.end(), 0u);
  std::reverse(handed.begin() + 1000, handed.begin() + 4000);
  std::vector<std::string> keys;
  for (const std::string& value : values) keys.push_back(ListTextKey(value));

  struct Case {
    size_t budget;
    bool spills;
  };
  for (const Case c : {Case{size_t{32} << 20, false}, Case{4096, true}})
    for (const bool ascending : {true, false}) {
      SCOPED_TRACE(testing::Message() << "budget " << c.budget << (ascending ? " ascending" : " descending"));
      std::vector<uint32_t> expected(values.size());
      std::iota(expected.begin(), expected.end(), 0u);
      std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
        return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
      });
      CListSorter sorter(ascending, ListTextKey, c.budget);
      for (const uint32_t pos : handed) sorter.Add(pos, values[pos]);
      EXPECT_EQ(sorter.Spilled() > 0, c.spills);
      std::vector<uint32_t> order;
      sorter.Finish([&](uint32_t pos) { order.push_back(pos); });
      EXPECT_EQ(order, expected);
    }
}

TEST(ListSorter, NoLinesGiveNoOrder) {
  CListSorter sorter(true, ListTextKey);
  std::vector<uint32_t> order;
  sorter.Finish([&](uint32_t pos) { order.push_back(pos); });
  EXPECT_TRUE(order.empty());
}

}  // namespace
}  // namespace trevlo
