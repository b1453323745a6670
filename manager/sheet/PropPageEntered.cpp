/*
 * Handles the values an operator enters for a device of whatever kind: manufacturer, warranty and
 * comments. Because the agent's kinds are not locked here, only the operator's level decides
 * whether the fields can be edited. The pages fill the controls from the record, start watching
 * them afterwards, and write them back through the record's Set methods. The warranty page also
 * converts between the record's Date and Qt's QDate.
 */
#include "manager/sheet/PropPageEntered.h"

#include <QDate>
#include <QDateEdit>
#include <ctime>
#include <initializer_list>

#include "manager/sheet/PropPageEnteredIds.h"
#include "manager/sheet/PropSheet.h"
#include "platform/DateTime.h"
#include "store/Computer.h"

namespace trevlo {
namespace {

using namespace prop_page_entered_ids;
// The edits count this limit in QString characters, not in the UTF-8 bytes that Text returns: an
// accented letter can be one of the former and two of the latter.
constexpr int kTextLength = 255;
// A warranty length is shown as an unsigned 32-bit number.
constexpr int kLengthDigits = 10;

// The chrono month and day convert explicitly to unsigned only, hence the two casts in a row.
QDate ToQDate(const Date& date) {
  return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
               static_cast<int>(static_cast<unsigned>(date.day())));
}

// Expects a valid date; SaveToRecord tests isValid before calling it, since an invalid QDate has
// no usable month or day.
Date FromQDate(const QDate& date) {
  return Date{std::chrono::year{date.year()}, std::chrono::month{static_cast<unsigned>(date.month())},
              std::chrono::day{static_cast<unsigned>(date.day())}};
}

}  // namespace

// ------------------------------------------------------------ manufacturer

CComputerManufacturerPropPage::CComputerManufacturerPropPage(const CManagerContext& context)
    : CComputerPropPage(context, kDlgPageManufacturer) {}

unsigned CComputerManufacturerPropPage::ModifiedBit() const { return kPageManufacturer; }

void CComputerManufacturerPropPage::OnInitDialog() {
  SetGroupCaption(kStringManufacturerCaption);
  ShowKindIcon();
  const std::initializer_list<int> fields = {kManufacturer, kModel, kSerialNumber};
  LimitLength(fields, kTextLength);
  // The values entered for the device, not those its BIOS reports.
  SetText(kManufacturer, m_device->Manufacturer);
  SetText(kModel, m_device->Model);
  SetText(kSerialNumber, m_device->SerialNumber);
  // AgentKind plays no part here, so these fields stay open on agent devices, whose BIOS page is
  // locked.
  SetReadOnly(fields, ViewOnly());
  WatchChanges(fields);
}

bool CComputerManufacturerPropPage::SaveToRecord() {
  m_device->SetManufacturer(Text(kManufacturer));
  m_device->SetModel(Text(kModel));
  m_device->SetSerialNumber(Text(kSerialNumber));
  ClearEditsModified();
  return true;
}

// ------------------------------------------------------------ warranty

CComputerWarantyPropPage::CComputerWarantyPropPage(const CManagerContext& context)
    : CComputerPropPage(context, kDlgPageWarranty) {}

unsigned CComputerWarantyPropPage::ModifiedBit() const { return kPageWarranty; }

void CComputerWarantyPropPage::OnInitDialog() {
  SetGroupCaption(kStringWarantyCaption);
  ShowKindIcon();
  const CCommentsData& comments = m_device->Comments;
  LimitLength({kWarantyProvider, kWarantyLength, kWarantyComments}, kTextLength);
  // The validator is the tighter limit for this field: ten digits are enough for 4294967295, the
  // largest unsigned 32-bit number.
  AcceptDigits({kWarantyLength}, kLengthDigits);
  // A record without a purchase date shows today's local date. As this happens before
  // WatchChanges, the default alone does not mark a newly filled page as modified.
  if (auto* date = Control<QDateEdit>(kBuyDate))
    date->setDate(ToQDate(comments.BuyDate.value_or(LocalDate(std::time(nullptr)))));
  SetText(kWarantyProvider, comments.WarantyProvider);
  // The stored length is signed but shown as unsigned, so a stored -1 appears as 4294967295.
  SetText(kWarantyLength, std::to_string(static_cast<uint32_t>(comments.WarantyLength)));
  SetText(kWarantyComments, comments.WarantyComments);
  const std::initializer_list<int> fields = {kBuyDate, kWarantyProvider, kWarantyLength, kWarantyComments};
  SetReadOnly(fields, ViewOnly());
  WatchChanges(fields);
}

bool CComputerWarantyPropPage::SaveToRecord() {
  CCommentsData& comments = m_device->Comments;
  const auto* date = Control<QDateEdit>(kBuyDate);
  // A date is stored on every save, today's if the control is missing or its date invalid. A
  // record that had none therefore has one after the page is saved.
  comments.SetBuyDate(date && date->date().isValid() ? FromQDate(date->date()) : LocalDate(std::time(nullptr)));
  comments.SetWarantyProvider(Text(kWarantyProvider));
  // Reverses the cast made for showing: 4294967295 becomes -1 again, and an empty field becomes 0.
  comments.SetWarantyLength(static_cast<int32_t>(static_cast<uint32_t>(Number(kWarantyLength, 0))));
  comments.SetWarantyComments(Text(kWarantyComments));
  ClearEditsModified();
  return true;
}

// ------------------------------------------------------------ comments

CComputerCommentsPropPage::CComputerCommentsPropPage(const CManagerContext& context)
    : CComputerPropPage(context, kDlgPageComments) {}

unsigned CComputerCommentsPropPage::ModifiedBit() const { return kPageComments; }

void CComputerCommentsPropPage::OnInitDialog() {
  SetGroupCaption(kStringCommentsCaption);
  ShowKindIcon();
  const CCommentsData& comments = m_device->Comments;
  // Only owner and location are limited; the comments field is left out, so this page sets no
  // maximum for it.
  LimitLength({kOwner, kLocation}, kTextLength);
  SetText(kOwner, comments.PrimaryUser);
  SetText(kLocation, comments.Location);
  // The inner Comments is the free text, one member of the record's Comments group, which also
  // holds the warranty values.
  SetText(kComments, comments.Comments);
  const std::initializer_list<int> fields = {kOwner, kLocation, kComments};
  SetReadOnly(fields, ViewOnly());
  WatchChanges(fields);
}

// Writes only its own three members of the group, so the warranty values beside them stay as they
// are.
bool CComputerCommentsPropPage::SaveToRecord() {
  CCommentsData& comments = m_device->Comments;
  comments.SetPrimaryUser(Text(kOwner));
  comments.SetLocation(Text(kLocation));
  comments.SetComments(Text(kComments));
  ClearEditsModified();
  return true;
}

}  // namespace trevlo
