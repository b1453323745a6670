// OSInfo for the Windows families: the names, editions and roles of the 9x
// and NT families from the version answer, the registry and netapi32.
#include <cstdio>
#include <cstring>

#include "hostfacts/HostFacts.h"
#include "hostfacts/OSInfoText.h"
#include "hostfacts/windows/OSInfoWindows.h"
#include "platform/OsVersion.h"
#include "platform/Registry.h"
#include "platform/TextUtil.h"
#include "platform/WindowsLibraries.h"

using trevlo::COsVersionInfo;
using trevlo::osinfo::Append;
using trevlo::osinfo::SetText;

namespace {

// Turns a Windows version answer into a name, a comment and the server flag. The 9x rules go by
// version and build alone. The NT rules set a base name, find the product in the extended answer
// or else under this registry key, and let it extend or replace the name; servers also get a role,
// from netapi32 or else the registry. Order matters: base name and comment must be written before
// anything is appended to them.
constexpr const char* kProductOptions = "System\\CurrentControlSet\\Control\\ProductOptions";

// Changes only a to z, whatever the locale; other bytes pass through.
std::string ToUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// NT product codes.
enum : unsigned int { kNone = 0, kHome = 1, kWorkstation = 2, kServer = 3, kTerminal = 4, kEnterprise = 5, kDataCenter = 6 };

}  // namespace

namespace trevlo::osinfo {

std::string WindowsVersionText(const COsVersionInfo& info) {
  return trevlo::Format("%u.%u", info.majorVersion, info.minorVersion);
}

COtherPlatformTexts OtherWindowsPlatformTexts(const COsVersionInfo& info) {
  return {info.platformId == trevlo::kPlatformWin32s ? "Win32 Emulation" : "N/A",
          trevlo::Format("build %u %s", info.buildNumber & 0xFFFF, info.csdVersion.c_str())};
}

}  // namespace trevlo::osinfo

void OSInfo::determineWindows9x(const COsVersionInfo& info) {
  m_server = 0;
  // The 9x systems repeat their version in the high word of the build number: 040A08AEh is 4.10
  // with build 08AEh, 2222, which the mask leaves.
  const unsigned build = info.buildNumber & 0xFFFF;
  const char* sp = info.csdVersion.c_str();
  // Name and comment keep the text they had before; only the version has been set by then.
  if (info.majorVersion <= 3) return;
  // The defaults serve each version not picked out below, 4.90 among them.
  const char* name = "Windows ME";
  const char* comment = "build %u %s";
  if (info.majorVersion == 4 && info.minorVersion == 0) {
    name = "Windows 95";
    // Build 950 keeps the plain comment, 951 to 1079 are Service Pack 1, and 1080 and above are
    // Release 2.
    if (build > 950 && build < 1080) comment = "build %u (Service Pack 1) %s";
    else if (build >= 1080) comment = "build %u (Operating System Release 2) %s";
  } else if (info.majorVersion == 4 && info.minorVersion == 10) {
    // Tested first because 1998 is also below 2183 and would be labelled Service Pack 1; build
    // 2222 passes both tests and becomes SE.
    if (build == 1998) {
      name = "Windows 98";
    } else if (build < 2183) {
      name = "Windows 98";
      comment = "build %u (Service Pack 1) %s";
    } else {
      name = "Windows 98 SE";
    }
  }
  SetText(m_name, name);
  // The chosen comment is the format itself, so each variant must take the build as %u and then
  // the service pack as %s.
  SetText(m_comment, trevlo::Format(comment, build, sp));
}

void OSInfo::determineWindowsNT(COsVersionInfo& info, bool extended) {
  const uint32_t major = info.majorVersion, minor = info.minorVersion;
  if (major <= 4) SetText(m_name, "Windows NT");
  else if (major == 5 && minor == 0) SetText(m_name, "Windows 2000");
  else if (major == 5 && minor == 1) SetText(m_name, "Windows XP");

  // Without the extended answer, product type and suite mask cannot be relied on; kNone then leads
  // to the registry.
  unsigned int product = extended ? WhichNTProduct(&info) : kNone;
  if (product == kNone) product = WhichNTProductRegistry();
  const bool xpOrLater = major >= 5 && minor >= 1;
  // Presumed a server; the home, workstation and unknown cases take it back.
  m_server = 1;
  switch (product) {
    case kHome:
      Append(m_name, " Home Edition");
      m_server = 0;
      break;
    case kWorkstation:
      Append(m_name, major <= 4 ? " Workstation" : " Professional");
      m_server = 0;
      break;
    case kServer:
      // Version 5.2 got no base name above, so the whole name is written; 5.0 appends and becomes
      // "Windows 2000 Server".
      if (xpOrLater) SetText(m_name, "Windows 2003 Server");
      else Append(m_name, " Server");
      break;
    case kTerminal:
      if (xpOrLater) SetText(m_name, "Windows 2003 Server");
      else Append(m_name, major <= 4 ? " Terminal Server" : " Server");
      break;
    case kEnterprise:
      // Version 4.0 gives "Windows NT Enterprise Server", 5.0 gives "Windows 2000 Advanced
      // Server", and 5.2 has its whole name replaced.
      if (major <= 4) Append(m_name, " Enterprise Server");
      else if (xpOrLater) SetText(m_name, "Windows 2003 Enterprise Server");
      else if (major == 5 && minor == 0) Append(m_name, " Advanced Server");
      else if (major >= 6 && minor == 0) Append(m_name, " Enterprise Server");
      break;
    case kDataCenter:
      if (xpOrLater) SetText(m_name, "Windows 2003 DataCenter Server");
      else Append(m_name, " DataCenter Server");
      break;
    default:
      // An unknown product discards the base name as well.
      SetText(m_name, "Windows NT based");
      m_server = 0;
      break;
  }

  SetText(m_comment, trevlo::Format("build %u %s", info.buildNumber, info.csdVersion.c_str()));
  if (xpOrLater && m_sources.libraries) {
    // An empty answer means that it could not be determined, and adds nothing, just like false.
    const std::optional<bool> wow64 = m_sources.libraries->IsWow64Process();
    if (wow64 && *wow64) Append(m_comment, " 64-Bit");
  }
  if (m_server == 1) {
    unsigned int role = WhichNTRole();
    if (role == 0) role = WhichNTRoleRegistry();
    static const char* const kRoles[] = {"", " (Stand Alone Server)", " (Primary Domain Controler)",
                                         " (Backup Domain Controler)"};
    // The bound keeps the index inside the four entries; role 0 appends an empty text.
    if (role <= 3) Append(m_comment, kRoles[role]);
  }
}

// Type 1 is a workstation and 3 a server. Any other type, such as 2 for a domain controller, gives
// kNone, and the caller turns to the registry.
unsigned int OSInfo::WhichNTProduct(COsVersionInfo* info) {
  constexpr uint16_t kPersonal = 0x200, kDataCenterSuite = 0x80, kEnterpriseSuite = 0x2;
  if (info->productType == 1) return (info->suiteMask & kPersonal) ? kHome : kWorkstation;
  if (info->productType == 3) {
    // The data center bit is tested first because both bits can be set: a mask of 82h is a data
    // center, not an enterprise server.
    if (info->suiteMask & kDataCenterSuite) return kDataCenter;
    if (info->suiteMask & kEnterpriseSuite) return kEnterprise;
    return kServer;
  }
  return kNone;
}

// Goes from the narrowest test to the widest. A home edition also passes IsProfessional, and each
// suite server also passes one of the plain server tests, so an earlier plain test would hide the
// edition.
unsigned int OSInfo::WhichNTProductRegistry() {
  if (IsHomeEdition()) return kHome;
  if (IsProfessional()) return kWorkstation;
  if (IsDataCenterServer()) return kDataCenter;
  if (IsEnterpriseServer()) return kEnterprise;
  if (IsTerminalServer()) return kTerminal;
  if (IsStandAloneServer() || IsPDC()) return kServer;
  if (IsBDC()) return kServer;
  return kNone;
}

unsigned int OSInfo::WhichNTRole() {
  if (!m_sources.libraries) return 0;
  const std::unique_ptr<trevlo::INetApi32> netapi = m_sources.libraries->LoadNetApi32();
  // Both functions are required, since the record NetServerGetInfo returns is allocated by the
  // library and has to be released with NetApiBufferFree.
  if (!netapi || !netapi->HasFunction("NetServerGetInfo") || !netapi->HasFunction("NetApiBufferFree")) return 0;
  const std::optional<trevlo::CServerInfo101> info = netapi->NetServerGetInfo101();
  if (!info) return 0;
  // The type is a set of bits, so the controller bits come before the general server bit: 8008h is
  // a primary controller, role 2.
  if (info->type & 0x8) return 2;
  if (info->type & 0x10) return 3;
  if (info->type & 0x8000) return 1;
  return 0;
}

// The three tests compare one registry value with different words, so at most one holds and their
// order is free.
unsigned int OSInfo::WhichNTRoleRegistry() {
  if (IsStandAloneServer()) return 1;
  if (IsPDC()) return 2;
  if (IsBDC()) return 3;
  return 0;
}

// Opens the key anew on each call. A missing registry, key or value counts as no match, and so
// does a text of 100 characters or more, as one byte is kept for the ending zero.
int OSInfo::ValidateProductType(const char* type) {
  if (!m_sources.registry) return 0;
  const auto key = m_sources.registry->OpenKey(trevlo::RegistryRoot::LocalMachine, kProductOptions);
  if (!key) return 0;
  const std::optional<trevlo::CRegistryValue> value = key->QueryValue("ProductType");
  // The value is read into a 100-byte buffer: a longer one does not fit.
  if (!value || value->text.size() + 1 > 100) return 0;
  return trevlo::EqualsNoCase(value->text, type) ? 1 : 0;
}

// The value must be a list of strings. An entry matches when it contains the suite name in any
// case, so "Enterprise" is found in "ENTERPRISE EDITION".
int OSInfo::ValidateProductSuite(const char* suite) {
  if (!m_sources.registry) return 0;
  const auto key = m_sources.registry->OpenKey(trevlo::RegistryRoot::LocalMachine, kProductOptions);
  if (!key) return 0;
  const std::optional<trevlo::CRegistryValue> value = key->QueryValue("ProductSuite");
  if (!value || value->type != trevlo::kRegMultiString) return 0;
  const std::string wanted = ToUpper(suite);
  for (const std::string& entry : value->strings)
    if (ToUpper(entry).find(wanted) != std::string::npos) return 1;
  return 0;
}

int OSInfo::IsProfessional() { return ValidateProductType("WINNT"); }
int OSInfo::IsStandAloneServer() { return ValidateProductType("SERVERNT"); }
int OSInfo::IsPDC() { return ValidateProductType("LANMANNT"); }
int OSInfo::IsBDC() { return ValidateProductType("LANSECNT"); }
// Home and professional editions share the product type WINNT; the Personal suite tells them
// apart.
int OSInfo::IsHomeEdition() { return IsProfessional() && ValidateProductSuite("Personal"); }

// A stand-alone server or either kind of domain controller qualifies, provided the suite is
// listed; the suite is not looked up for workstations.
int OSInfo::IsTerminalServer() {
  return (IsStandAloneServer() || IsPDC() || IsBDC()) && ValidateProductSuite("Terminal Server");
}

int OSInfo::IsEnterpriseServer() {
  return (IsStandAloneServer() || IsPDC() || IsBDC()) && ValidateProductSuite("Enterprise");
}

int OSInfo::IsDataCenterServer() {
  return (IsStandAloneServer() || IsPDC() || IsBDC()) && ValidateProductSuite("DataCenter");
}
