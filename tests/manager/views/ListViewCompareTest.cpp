// The comparisons of the list's column clicks, on the values agents write.
#include <gtest/gtest.h>

#include <string>

#include "manager/views/ListCompare.h"

namespace trevlo {
namespace {

// Holds the list's comparisons to tables of texts. A row of the first table carries the comparison
// to call and two texts, and Sign reduces its result to -1, 0 or 1, so that a comparison answers
// for its direction and not for a magnitude. The second table gives the number that
// ListSpeedNumber reads from a speed text.
int Sign(int order) { return order < 0 ? -1 : order > 0 ? 1 : 0; }

TEST(ListViewCompareTest, TextsAddressesSpeedsAndDates) {
  const struct {
    int (*compare)(const std::string&, const std::string&);
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {CompareListText, "alice", "Bob", -1},
      {CompareListText, "Carol", "bob", 1},
      {CompareListText, "EDIT.EXE", "edit.exe", 0},
      {CompareListText, "edit", "edit.exe", -1},
      {CompareListText, "ÉCOLE", "école", 0},  // case folded beyond ASCII
      {CompareListText, "Zürich", "ZÜRICH", 0},
      {CompareListText, "Straße", "Strasse", 1},
      {CompareListAddress, "10.0.0.2", "10.0.0.10", -1},
      {CompareListAddress, "192.168.1.1", "10.0.0.1", 1},
      {CompareListAddress, "10.0.0.10", "10.0.0.10", 0},
      {CompareListAddress, "10.0.0", "10.0.0.10", -1},  // not four numbers: as text
      {CompareListAddress, "dhcp", "10.0.0.2", 1},
      {CompareListAddress, "10.0.0.2 ", "10.0.0.10", 1},
      {CompareListDate, "2024-1-5", "2024-01-02", 1},
      {CompareListDate, "2023-12-24", "2024-01-02", -1},
      {CompareListDate, "", "1900-01-01", -1},
      {CompareListDate, "", "never", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Sign(c.compare(c.a, c.b)), c.order) << c.a << " / " << c.b;
}

TEST(ListViewCompareTest, ProcessorSpeedsReadTheirLeadingNumber) {
  // The number need not stand first: "~ 2 GHz" skips the sign and the blank and gives 2. The unit
  // does not scale it, and a text without digits gives 0.
  const struct {
    const char* text;
    long number;
  } cases[] = {{"~2400 MHz", 2400}, {"1800MHz", 1800}, {"3000", 3000}, {"~ 2 GHz", 2}, {"", 0}, {"N/A", 0}};
  for (const auto& c : cases) EXPECT_EQ(ListSpeedNumber(c.text), c.number) << c.text;
}

}  // namespace
}  // namespace trevlo
