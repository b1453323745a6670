/*
 * Builds the remote-control command from the configuration, puts the device's address into it and
 * starts it. Each failure is shown to the user before false is returned, so a caller need not
 * report it again.
 */
#include "manager/document/RemoteControl.h"

#include <QProcess>

#include "manager/document/ConfigSettings.h"
#include "manager/document/ProgramLauncher.h"
#include "manager/ui/ReportException.h"

namespace trevlo {
namespace {

enum : int { kNoRemoteControlTool = 1021, kCannotRunRemoteControl = 1022 };

// The command of the enabled "RemoteControl" row; empty when it is switched off.
QString RemoteControlCommand(IDatabase& database) {
  // A row that is off and one that is on without text both end as an empty command, which the
  // launch reports as no tool.
  return QString::fromStdString(CConfigSettings(database).TextWhenOn("RemoteControl").value_or(std::string()));
}

bool Start(IProgramLauncher& launcher, const QString& command) {
  const QString lower = command.toLower();
  if (lower.contains(QLatin1String("http://")) || lower.contains(QLatin1String("telnet://")))
    return launcher.OpenUrl(command);
  // Splitting comes after the address was put in; digits and dots hold no blank or quote, so the
  // address cannot add arguments.
  QStringList arguments = QProcess::splitCommand(command);
  if (arguments.isEmpty()) return false;
  const QString program = arguments.takeFirst();
  return launcher.StartDetached(program, arguments);
}

}  // namespace

bool IsDottedAddress(const std::string& ipAddress) {
  if (ipAddress.empty()) return false;
  for (const char c : ipAddress)
    if (c != '.' && (c < '0' || c > '9')) return false;
  return true;
}

bool LaunchRemoteControl(const CManagerContext& context, IDatabase& database, IProgramLauncher& launcher,
                         const std::string& ipAddress, QWidget* parent) {
  QString command;
  try {
    command = RemoteControlCommand(database);
  } catch (...) {
    ReportCurrentException(context, parent);
    return false;
  }
  if (command.isEmpty()) {
    context.Message(parent, kNoRemoteControlTool, MessageIcon::Warning);
    return false;
  }
  // Only a checked address reaches the command's arguments.
  if (!IsDottedAddress(ipAddress)) {
    context.Message(parent, kCannotRunRemoteControl, MessageIcon::Error, MessageButtons::Ok, {command});
    return false;
  }
  command.replace(QLatin1String("$IP_ADDR$"), QString::fromStdString(ipAddress), Qt::CaseSensitive);
  if (!Start(launcher, command)) {
    // The command shown here already holds the address; the message above shows it with the
    // placeholder.
    context.Message(parent, kCannotRunRemoteControl, MessageIcon::Error, MessageButtons::Ok, {command});
    return false;
  }
  return true;
}

}  // namespace trevlo
