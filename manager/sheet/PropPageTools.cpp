/*
 * Enables the page's buttons by operator level and device kind and acts on their clicks. Remote
 * control is launched from here while the sheet stays open. Delete and force inventory only ask
 * for confirmation and then emit EndSheet with a result code, which the sheet passes to done().
 */
#include "manager/sheet/PropPageTools.h"

#include <QPushButton>

#include "manager/shell/CommandIds.h"
#include "manager/document/DeviceKinds.h"
#include "manager/sheet/PropPageToolsIds.h"
#include "manager/sheet/PropSheet.h"
#include "manager/document/RemoteControl.h"
#include "store/Computer.h"

namespace trevlo {
namespace {

using namespace prop_page_tools_ids;

}  // namespace

CComputerToolsPropPage::CComputerToolsPropPage(const CManagerContext& context, IProgramLauncher& launcher)
    : CComputerPropPage(context, kDlgPageTools), m_launcher(launcher) {}

void CComputerToolsPropPage::OnInitDialog() {
  SetGroupCaption(kStringCaption);
  ShowKindIcon();
  const uint32_t kind = m_device->Type;
  // Remote control needs an address, forcing an inventory an agent, deleting an administrator.
  const struct {
    int id;
    bool enabled;
  } buttons[] = {
      {kRemoteControl, HasLevel(m_level, kLevelManager) && kind != kKindNewDevice && kind != kKindUserWorkgroup},
      {kDelete, m_level == kLevelAdministrator && kind != kKindNewDevice},
      {kForceInventory, HasLevel(m_level, kLevelManager) && IsAgentKind(kind)},
  };
  // A button absent from the layout is skipped, here and when the clicks are connected.
  for (const auto& button : buttons)
    if (auto* control = Control<QPushButton>(button.id)) control->setEnabled(button.enabled);
  if (auto* button = Control<QPushButton>(kRemoteControl))
    connect(button, &QPushButton::clicked, this, &CComputerToolsPropPage::OnRemoteControl);
  if (auto* button = Control<QPushButton>(kDelete))
    connect(button, &QPushButton::clicked, this, [this] { EndIfConfirmed(kStringConfirmDeleteDevice, kSheetDelete); });
  if (auto* button = Control<QPushButton>(kForceInventory))
    connect(button, &QPushButton::clicked, this, [this] { EndIfConfirmed(kStringConfirmForce, kSheetForce); });
}

// The address comes from the record, so one typed on the General page but not yet saved is not
// used.
void CComputerToolsPropPage::OnRemoteControl() {
  LaunchRemoteControl(m_context, *m_database, m_launcher, m_device->IPAddress, this);
}

// Any answer but Yes leaves the sheet open. On Yes the sheet ends without passing through its
// accept(), so unsaved edits on other pages do not reach the record.
void CComputerToolsPropPage::EndIfConfirmed(int question, int result) {
  if (m_context.Message(this, question, MessageIcon::Question, MessageButtons::YesNo,
                        {QString::fromStdString(m_device->MachineID)}) == MessageAnswer::Yes)
    emit EndSheet(result);
}

}  // namespace trevlo
