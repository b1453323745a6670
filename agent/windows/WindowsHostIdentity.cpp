/*
 * Finds the computer's description and its primary IP address, giving kNotAvailable whenever a
 * step fails and logging which step it was. Description chooses by platform between a registry
 * value on 9x and the server information of netapi32 on NT. PrimaryIPAddress does not look at the
 * platform. Both library paths check that the functions they require are present before making the
 * first call.
 */
#include "WindowsHostIdentity.h"

namespace trevlo {

namespace {
constexpr const char* kVnetsup = "System\\CurrentControlSet\\Services\\VxD\\VNETSUP";
}  // namespace

std::string CWindowsHostIdentity::Description() {
  const std::optional<COsVersionInfo> info = m_version.GetVersion(false);
  if (!info) {
    m_log.Write("Failed in call to <GetVersionEx> function !\n");
    return kNotAvailable;
  }
  if (info->platformId == kPlatformWindows9x) return DescriptionWindows9x();
  if (info->platformId == kPlatformWindowsNT) return DescriptionWindowsNT();
  m_log.Write("Failed because unsupported OS !\n");
  return kNotAvailable;
}

std::string CWindowsHostIdentity::DescriptionWindows9x() {
  const auto key = m_registry.OpenKey(RegistryRoot::LocalMachine, kVnetsup);
  if (!key) {
    m_log.Printf("Failed in call to <RegOpenKey> function for HKLM\\%s !\n", kVnetsup);
    return kNotAvailable;
  }
  // An absent comment and an oversized one share one failure line. With its NUL, a comment of 254
  // bytes just fits and one of 255 is refused.
  const std::optional<CRegistryValue> comment = key->QueryValue("Comment");
  // The value is read into a 255-byte buffer.
  if (!comment || comment->text.size() + 1 > 255) {
    m_log.Printf("Failed in call to <RegQueryValueEx> function for HKLM\\%s\\Comment !\n", kVnetsup);
    return kNotAvailable;
  }
  m_log.Write("OK.\n");
  return comment->text;
}

std::string CWindowsHostIdentity::DescriptionWindowsNT() {
  const std::unique_ptr<INetApi32> netapi = m_libraries.LoadNetApi32();
  if (!netapi) {
    m_log.Write("Failed to load <netapi32.dll> ! ");
    return kNotAvailable;
  }
  // The first missing function is logged by name and ends the attempt, so NetServerGetInfo101 runs
  // only when both are present.
  for (const char* function : {"NetServerGetInfo", "NetApiBufferFree"}) {
    if (!netapi->HasFunction(function)) {
      m_log.Printf("Failed to load <%s> function from netapi32.dll !\n", function);
      return kNotAvailable;
    }
  }
  const std::optional<CServerInfo101> info = netapi->NetServerGetInfo101();
  if (!info) {
    m_log.Write("Failed in call to <NetServerGetInfo> function from netapi32.dll !\n");
    return kNotAvailable;
  }
  m_log.Write("OK.\n");
  return info->comment;
}

std::string CWindowsHostIdentity::PrimaryIPAddress() {
  const std::unique_ptr<IWsock32> wsock = m_libraries.LoadWsock32();
  if (!wsock) {
    m_log.Write("Failed to load <wsock32.dll> !\n");
    return kNotAvailable;
  }
  // WSACleanup is checked along with the rest before WSAStartup runs, so the sockets layer is
  // never started without a way to shut it down.
  for (const char* function : {"WSAStartup", "gethostname", "gethostbyname", "inet_ntoa", "WSACleanup"}) {
    if (!wsock->HasFunction(function)) {
      m_log.Printf("Failed to load <%s> function from wsock32.dll !\n", function);
      return kNotAvailable;
    }
  }
  uint16_t granted = 0;
  // 0x0101 asks for Winsock 1.1, one byte each for the major and minor number. A failed start
  // returns directly, since there is nothing to clean up yet.
  if (!wsock->WSAStartup(0x0101, granted)) {
    m_log.Write("Failed in call to <WSAStartup> function from wsock32.dll !\n");
    return kNotAvailable;
  }
  // From here on the sockets layer is shut down again on every path.
  std::string address = kNotAvailable;
  // Each condition runs only when the ones before it passed, and name and entry stay in scope for
  // the later branches. A failing branch just logs and leaves address at kNotAvailable, so control
  // still reaches WSACleanup; a return inside the chain would skip it.
  if (granted != 0x0101) {
    m_log.Write("Failed because Winsock version < 1.1 !\n");
  } else if (const std::optional<std::string> name = wsock->GetHostName(); !name) {
    m_log.Write("Failed in call to <gethostname> function from wsock32.dll !\n");
  } else if (const std::optional<CHostEntry> entry = wsock->GetHostByName(*name); !entry || entry->addresses.empty()) {
    m_log.Write("Failed in call to <gethostbyname> function from wsock32.dll !\n");
  } else if (entry->addressLength != 4 || entry->addresses.front().size() != 4) {
    m_log.Write("Failed because not 32 bits IP Address !\n");
  } else {
    // The checks above guarantee a first address of exactly 4 bytes, so these indexes are in
    // range.
    const std::vector<uint8_t>& first = entry->addresses.front();
    address = wsock->InetNtoa({first[0], first[1], first[2], first[3]});
    m_log.Write("OK\n");
  }
  wsock->WSACleanup();
  return address;
}

}  // namespace trevlo
