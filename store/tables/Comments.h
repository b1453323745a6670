// Comments: one row per device, its purchase, warranty, owner, place and
// notes, entered in the manager.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/DateTime.h"
#include "store/RecordText.h"
#include "store/TableDescription.h"

namespace trevlo {

struct CCommentsData {
  std::optional<Date> BuyDate;  // nothing when the date is not valid
  std::string WarantyProvider;
  int32_t WarantyLength = 0;
  std::string WarantyComments;
  std::string PrimaryUser;
  std::string Location;
  std::string Comments;

  // Today as purchase date, everything else empty.
  void Reset();
  void SetBuyDate(std::optional<Date> date) { BuyDate = date; }
  void SetWarantyProvider(std::string text) { WarantyProvider = ReplaceQuotes(std::move(text)); }
  void SetWarantyLength(int32_t length) { WarantyLength = length; }
  void SetWarantyComments(std::string text) { WarantyComments = ReplaceQuotes(std::move(text)); }
  void SetPrimaryUser(std::string text) { PrimaryUser = ReplaceQuotes(std::move(text)); }
  void SetLocation(std::string text) { Location = ReplaceQuotes(std::move(text)); }
  void SetComments(std::string text) { Comments = ReplaceQuotes(std::move(text)); }
  // The purchase date for the database: "%Y-%m-%d", or "1900-1-1" when not valid.
  std::string BuyDateText() const;
};

inline const CTableOf<CCommentsData>& CommentsTable() {
  using enum ColumnType;
  static const CTableOf<CCommentsData> table{{
      .name = "Comments",
      .columns =
          {
              Unmapped("MachineID", Text, kDeviceKey).NotNull().Unique(),
              // Kept as "%Y-%m-%d" ("1900-1-1" when not valid), read back
              // whatever the locale.
              {"BuyDate", Text, kPlain,
               [](const void* record) {
                 return CDbValue::Text(static_cast<const CCommentsData*>(record)->BuyDateText());
               },
               [](void* record, const CDbValue& value) {
                 static_cast<CCommentsData*>(record)->BuyDate = ParseDate(value.text);
               }},
              Mapped<&CCommentsData::Location>("Location", Text),
              Mapped<&CCommentsData::WarantyProvider>("WarantyProvider", Text),
              Mapped<&CCommentsData::WarantyLength>("WarantyLength", Long),
              Mapped<&CCommentsData::WarantyComments>("WarantyComments", Text),
              Mapped<&CCommentsData::PrimaryUser>("PrimaryUser", Text),
              Mapped<&CCommentsData::Comments>("Comments", Text),
          },
  }};
  return table;
}

}  // namespace trevlo
