#include "manager/sheet/PropPageGeneral.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <ctime>

#include "manager/document/DeviceKinds.h"
#include "manager/document/DeviceNames.h"
#include "manager/ui/LanguageModule.h"
#include "manager/sheet/PropPageGeneralIds.h"
#include "manager/sheet/PropSheet.h"
#include "manager/ui/DateText.h"
#include "platform/DateTime.h"
#include "store/Computer.h"

namespace trevlo {
namespace {

using namespace prop_page_general_ids;
// The kind list offers the kinds 0 to 17 in value order, so that the list
// index is the kind; a new device starts at "Novell Netware Server". The Linux
// kinds are the agent's alone: only a Linux computer's list goes on to them, to
// show its own kind (which cannot be changed there).
constexpr uint32_t kFirstKindOfNewDevice = 3;

// Identifiers are typed in upper case.
class CUpperCaseValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

CComputerGeneralPropPage::CComputerGeneralPropPage(const CManagerContext& context)
    : CComputerPropPage(context, kDlgPageGeneral) {}

unsigned CComputerGeneralPropPage::ModifiedBit() const { return kPageGeneral; }

void CComputerGeneralPropPage::OnInitDialog() {
  const CComputer& device = *m_device;
  SetGroupCaption(m_wizard ? kStringNewDeviceCaption : kStringCaption);
  ShowKindIcon();

  auto* identifier = Control<QLineEdit>(kIdentifier);
  if (identifier) identifier->setValidator(new CUpperCaseValidator(identifier));
  SetText(kIdentifier, device.Type == kKindNewDevice ? std::string() : device.MachineID);
  if (auto* kinds = Control<QComboBox>(kKind)) {
    kinds->clear();
    const uint32_t count = IsLinuxAgentKind(device.Type) && !m_wizard ? kKindLinuxNotebook + 1 : kHandEnteredKindCount;
    for (uint32_t kind = 0; kind < count; ++kind) kinds->addItem(QString::fromUtf8(DeviceKindName(kind)));
    // The list index is the kind; a kind beyond the list selects nothing.
    uint32_t index = device.Type == kKindNewDevice ? kFirstKindOfNewDevice : device.Type;
    kinds->setCurrentIndex(index < count ? static_cast<int>(index) : -1);
  }
  FillLinks();
  SetText(kDescription, device.Description);
  SetText(kLastCheck, ShownDate(device.LastCheckDate).toStdString());
  SetText(kDuration, device.ExecutionTime);
  SetText(kUser, device.UserName);
  SetText(kAddress, device.IPAddress);

  SetReadOnly({kIdentifier}, !m_wizard || ViewOnly());
  SetReadOnly({kDescription, kAddress, kKind}, ViewOnly() || AgentKind());
  SetReadOnly({kLink}, ViewOnly());
  SetReadOnly({kLastCheck, kDuration, kUser}, true);

  WatchChanges({kIdentifier, kDescription, kAddress, kLink});
  if (auto* kinds = Control<QComboBox>(kKind))
    connect(kinds, &QComboBox::currentIndexChanged, this, &CComputerGeneralPropPage::OnKindChanged);
}

void CComputerGeneralPropPage::FillLinks() {
  auto* links = Control<QComboBox>(kLink);
  if (!links) return;
  links->clear();
  links->addItem(m_context.module.String(kStringNetworkMapRoot));
  for (const std::string& id : CDeviceNames(*m_database).SortedIds()) links->addItem(QString::fromStdString(id));
  // The device it hangs from, by its identifier in any letter case; the root
  // when it hangs from none. A link to a device that is gone selects nothing.
  const QString linkedTo = QString::fromStdString(m_device->LinkedTo);
  if (linkedTo.isEmpty()) {
    links->setCurrentIndex(0);
    return;
  }
  links->setCurrentIndex(-1);
  for (int i = 1; i <= links->count(); ++i) {
    const int index = i % links->count();  // the root entry is tried last
    if (links->itemText(index).compare(linkedTo, Qt::CaseInsensitive) == 0) {
      links->setCurrentIndex(index);
      return;
    }
  }
}

void CComputerGeneralPropPage::OnKindChanged() {
  if (m_wizard) {
    // A new device starts over with the kind chosen: values typed for another
    // kind's pages are dropped. It keeps the inventory date the wizard gave it.
    const std::string lastCheck = m_device->LastCheckDate;
    m_device->Reset();
    m_device->SetLastCheckDate(lastCheck);
  }
  OnSetActive();
  SetModified(true);
}

void CComputerGeneralPropPage::OnSetActive() {
  // A user workgroup has no address of its own.
  const auto* kinds = Control<QComboBox>(kKind);
  const bool workgroup = kinds && kinds->currentIndex() == static_cast<int>(kKindUserWorkgroup);
  SetReadOnly({kAddress}, ViewOnly() || AgentKind() || workgroup);
}

void CComputerGeneralPropPage::Warn(int stringId) {
  m_context.Message(this, stringId, MessageIcon::Warning);
  if (auto* identifier = Control(kIdentifier)) identifier->setFocus();
}

bool CComputerGeneralPropPage::SaveToRecord() {
  const std::string identifier = Text(kIdentifier);
  if (identifier.empty()) {
    Warn(kStringIdentifierRequired);
    return false;
  }
  const auto* links = Control<QComboBox>(kLink);
  const auto* kinds = Control<QComboBox>(kKind);
  if (m_wizard && links && links->findText(QString::fromStdString(identifier), Qt::MatchFixedString) >= 0) {
    Warn(kStringIdentifierExists);
    return false;
  }
  if (!links || !kinds || links->currentIndex() < 0 || kinds->currentIndex() < 0) return false;
  m_device->SetMachineID(identifier);
  m_device->Description = Text(kDescription);
  m_device->IPAddress = Text(kAddress);
  m_device->SetType(static_cast<uint32_t>(kinds->currentIndex()));
  m_device->SetLinkedTo(links->currentIndex() == 0 ? std::string() : links->currentText().toStdString());
  ClearEditsModified();
  return true;
}

}  // namespace trevlo
