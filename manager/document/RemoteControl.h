// The remote-control launch: the command of the Config row "RemoteControl"
// with the device's address put in place of "$IP_ADDR$", opened as an
// address when it names one, else started as a program with its argument
// vector (never through a shell).
#pragma once

#include <string>

#include "manager/ui/Prompter.h"

class QWidget;

namespace trevlo {

class IDatabase;
class IProgramLauncher;

// True when ipAddress is a dotted address: digits and dots only.
bool IsDottedAddress(const std::string& ipAddress);

// Launches the remote-control tool for the device at ipAddress; reports its
// own failures (a database error, strings 1021 and 1022) over parent. True
// when the tool was started.
bool LaunchRemoteControl(const CManagerContext& context, IDatabase& database, IProgramLauncher& launcher,
                         const std::string& ipAddress, QWidget* parent);

}  // namespace trevlo
