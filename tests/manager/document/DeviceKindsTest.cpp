// Device kinds and the manager's part of the device record.
#include <gtest/gtest.h>

#include "manager/document/DeviceKinds.h"
#include "store/Computer.h"

namespace trevlo {
namespace {

// The table is checked row by row through both lookups. Its last rows probe the fallback: 21 and
// 42 fall outside the listed kinds and 1001 sits just past 1000, so they give "Unknown". They
// share icon 729 with kind 1000, so only the name tells a new device from an unknown one.
TEST(DeviceKinds, NamesAndIconsByKind) {
  const struct {
    uint32_t kind;
    const char* name;
    int icon;
  } cases[] = {{0, "Windows Workstation", 716},   {2, "Windows Notebook", 718},  {4, "Apple MacOS Workstation", 722},
               {5, "Apple MasOS Server", 723},    {6, "Apple MasOS Notebook", 731}, {10, "HandHeld Device", 734},
               {15, "IP Phone", 733},             {16, "PABX", 730},             {17, "User Workgroup", 728},
               {18, "Linux Workstation", 735},    {19, "Linux Server", 736},     {20, "Linux Notebook", 737},
               {1000, "New Network Device", 729}, {21, "Unknown", 729},          {42, "Unknown", 729},
               {1001, "Unknown", 729}};
  for (const auto& c : cases) {
    EXPECT_STREQ(DeviceKindName(c.kind), c.name) << c.kind;
    EXPECT_EQ(DeviceKindIcon(c.kind), c.icon) << c.kind;
  }
}

TEST(DeviceRecord, AResetDeviceIsNewWithTodayAsPurchaseDate) {
  CComputer device;
  // The setters turn double quotes into single ones, so Big "Iron" is stored as Big 'Iron'.
  device.SetManufacturer("Big \"Iron\"");
  device.SetLinkedTo("SWITCH1");
  device.Comments.SetLocation("Room \"B\"");
  device.Comments.SetWarantyLength(36);
  EXPECT_EQ(device.Manufacturer, "Big 'Iron'");
  EXPECT_EQ(device.Comments.Location, "Room 'B'");
  device.Reset();
  // 1000 is the kind that DeviceKindName calls "New Network Device".
  EXPECT_EQ(device.Type, 1000u);
  EXPECT_TRUE(device.Manufacturer.empty() && device.LinkedTo.empty() && device.Comments.Location.empty());
  EXPECT_EQ(device.Comments.WarantyLength, 0);
  ASSERT_TRUE(device.Comments.BuyDate.has_value());
  EXPECT_EQ(device.Comments.BuyDateText(), FormatDate(LocalDate(std::time(nullptr))));
  // Without a date the text is still a date, 1900-1-1, with month and day not padded to two
  // digits.
  device.Comments.SetBuyDate(std::nullopt);
  EXPECT_EQ(device.Comments.BuyDateText(), "1900-1-1");
}

}  // namespace
}  // namespace trevlo
