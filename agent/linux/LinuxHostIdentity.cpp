/*
 * Finds the computer's description and its main IPv4 address. PrimaryIPAddress asks the resolver
 * for the addresses of the host name and, when that yields nothing but loopback or fails, takes an
 * address of the interface that DefaultRouteInterface picks from the kernel's routing table.
 * Addresses are passed around as 32-bit numbers in host byte order; the resolver converts them
 * from network order as it reads them.
 */
#include "LinuxHostIdentity.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <limits.h>
#include <netdb.h>
#include <unistd.h>

#include <cstring>
#include <sstream>

namespace trevlo {

bool IsLoopbackAddress(uint32_t address) { return (address >> 24) == 127; }

std::string DottedAddress(uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::optional<std::string> CSystemAddressResolver::HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  // The zeroed last byte is kept out of the call, because gethostname need not terminate a name it
  // cuts short.
  if (::gethostname(name, sizeof name - 1) != 0) return std::nullopt;
  return std::string(name);
}

std::optional<std::vector<uint32_t>> CSystemAddressResolver::Resolve(const std::string& name) {
  addrinfo hints{};
  // IPv4 only, which the cast to sockaddr_in below depends on. Naming one socket type avoids
  // getting an address once per type.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* answer = nullptr;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &answer) != 0) return std::nullopt;
  std::vector<uint32_t> addresses;
  for (const addrinfo* a = answer; a; a = a->ai_next) {
    const uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
    // Repeated addresses are dropped while the order is kept, since PrimaryIPAddress takes the
    // first that fits.
    bool seen = false;
    for (uint32_t earlier : addresses) seen = seen || earlier == address;
    if (!seen) addresses.push_back(address);
  }
  ::freeaddrinfo(answer);
  return addresses;
}

std::vector<uint32_t> CSystemAddressResolver::InterfaceAddresses(const std::string& interfaceName) {
  std::vector<uint32_t> found;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return found;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    // ifa_addr can be null for an interface without an address, so it is tested before the family.
    if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET && interfaceName == i->ifa_name)
      found.push_back(ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr));
  }
  ::freeifaddrs(list);
  return found;
}

std::string CLinuxHostIdentity::Description() {
  const std::string description = m_facts.EnvFileValue("etc/machine-info", "PRETTY_HOSTNAME");
  if (description.empty()) {
    m_log.Write("Failed because no PRETTY_HOSTNAME in /etc/machine-info !\n");
    return kNotAvailable;
  }
  m_log.Write("OK.\n");
  return description;
}

std::string CLinuxHostIdentity::DefaultRouteInterface() const {
  // Columns: Iface Destination Gateway Flags ...; the default route has
  // destination 0 and the lowest metric wins.
  std::istringstream lines(m_facts.ReadText("proc/net/route"));
  std::string line;
  // Skips the column headings.
  std::getline(lines, line);
  std::string best;
  long bestMetric = -1;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags, refCount, use, metric, mask;
    // The columns between are read just to reach metric and mask; a line too short for them is
    // skipped.
    if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) continue;
    // Flags are hexadecimal, and bit 0 marks a route that is up: "0003" passes, "0002" does not.
    const unsigned long up = std::stoul(flags, nullptr, 16) & 0x1;
    if (destination != "00000000" || mask != "00000000" || !up) continue;
    const long m = std::stol(metric);
    // Metrics of 600 and then 100 choose the second route; on a tie the first stays. The -1 means
    // that none was found yet.
    if (bestMetric < 0 || m < bestMetric) {
      best = iface;
      bestMetric = m;
    }
  }
  return best;
}

std::string CLinuxHostIdentity::PrimaryIPAddress() {
  // The host name first, as on every system; Debian resolves its own name to
  // 127.0.1.1, which is no address of a networked computer.
  if (const std::optional<std::string> name = m_resolver.HostName()) {
    // A failed lookup is not logged by itself: it leads on to the default route, as does an answer
    // of loopback addresses only.
    if (const auto addresses = m_resolver.Resolve(*name)) {
      for (uint32_t address : *addresses) {
        if (!IsLoopbackAddress(address)) {
          m_log.Write("OK\n");
          return DottedAddress(address);
        }
      }
    }
  }
  // The default route can lead through lo (a computer without a network
  // that routes everything to itself): its loopback address is no answer.
  const std::string iface = DefaultRouteInterface();
  if (!iface.empty()) {
    for (uint32_t address : m_resolver.InterfaceAddresses(iface)) {
      if (!IsLoopbackAddress(address)) {
        m_log.Write("OK\n");
        return DottedAddress(address);
      }
    }
  }
  m_log.Write("Failed because no address other than loopback was found !\n");
  return kNotAvailable;
}

}  // namespace trevlo
