/*
 * Maps a device kind to its name and icon through one table, with fallbacks for numbers beyond it.
 */
#include "manager/document/DeviceKinds.h"

namespace trevlo {
namespace {

struct Kind {
  const char* name;
  int icon;
};

// The position is the kind number, 0 to 20, so entries must not be reordered: "User Workgroup" has
// to stay at 17. The icons do not follow that order (kind 3 has 721, kind 7 has 719).
const Kind kKinds[] = {
    {"Windows Workstation", 716},     {"Windows Server", 717},        {"Windows Notebook", 718},
    {"Novell Netware Server", 721},   {"Apple MacOS Workstation", 722}, {"Apple MasOS Server", 723},
    {"Apple MasOS Notebook", 731},    {"Unix Workstation", 719},      {"Unix Server", 720},
    {"Unix Notebook", 732},           {"HandHeld Device", 734},       {"Network Printer", 724},
    {"Network Hub", 725},             {"Network Switch", 726},        {"Network Router", 727},
    {"IP Phone", 733},                {"PABX", 730},                  {"User Workgroup", 728},
    {"Linux Workstation", 735},       {"Linux Server", 736},          {"Linux Notebook", 737},
};

}  // namespace

const char* DeviceKindName(uint32_t kind) {
  if (kind < sizeof kKinds / sizeof kKinds[0]) return kKinds[kind].name;
  return kind == kKindNewDevice ? "New Network Device" : "Unknown";
}

int DeviceKindIcon(uint32_t kind) {
  if (kind < sizeof kKinds / sizeof kKinds[0]) return kKinds[kind].icon;
  // Shared by kKindNewDevice and every other number above 20.
  return 729;
}

}  // namespace trevlo
