/*
 * Sends the kernel one request for all IPv4 addresses and gathers the replies until the
 * end-of-dump message. The dump may span several datagrams, so an outer loop receives and an inner
 * one steps through the messages of each. A failure at any point gives an empty list, never a
 * partial one.
 */
#include "Mib2Netlink.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace trevlo {

namespace {

// Closes the socket on every path.
class CSocket {
 public:
  explicit CSocket(int fd) : m_fd(fd) {}
  ~CSocket() {
    if (m_fd >= 0) ::close(m_fd);
  }
  CSocket(const CSocket&) = delete;
  CSocket& operator=(const CSocket&) = delete;
  int fd() const { return m_fd; }

 private:
  int m_fd;
};

// One RTM_NEWADDR message: its interface, prefix and local address. On a
// point-to-point link IFA_ADDRESS is the peer's, so IFA_LOCAL comes first.
bool ParseAddress(const nlmsghdr* header, CInterfaceAddress& address) {
  const auto* message = static_cast<const ifaddrmsg*>(NLMSG_DATA(header));
  // The length is tested first, so the family is read only from a message long enough to hold it.
  if (header->nlmsg_len < NLMSG_LENGTH(sizeof(ifaddrmsg)) || message->ifa_family != AF_INET) return false;
  const void* local = nullptr;
  const void* any = nullptr;
  int length = static_cast<int>(IFA_PAYLOAD(header));
  // RTA_NEXT also lowers length by the attribute's aligned size, and RTA_OK stops the walk when
  // the rest cannot hold another.
  for (const rtattr* attribute = IFA_RTA(message); RTA_OK(attribute, length);
       attribute = RTA_NEXT(attribute, length)) {
    // Only four-byte values can be IPv4 addresses; this also keeps the memcpy below within the
    // attribute.
    if (RTA_PAYLOAD(attribute) != 4) continue;
    if (attribute->rta_type == IFA_LOCAL) local = RTA_DATA(attribute);
    if (attribute->rta_type == IFA_ADDRESS) any = RTA_DATA(attribute);
  }
  // Without IFA_LOCAL the address attribute is the interface's own.
  if (!local) local = any;
  if (!local) return false;
  address.ifIndex = message->ifa_index;
  address.prefixLength = message->ifa_prefixlen;
  std::memcpy(address.address.data(), local, 4);
  return true;
}

}  // namespace

std::vector<CInterfaceAddress> CNetlinkInterfaceAddresses::Ipv4Addresses() {
  std::vector<CInterfaceAddress> addresses;
  const CSocket socket(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
  if (socket.fd() < 0) return addresses;

  struct {
    nlmsghdr header;
    ifaddrmsg message;
  } request{};
  constexpr uint32_t kSequence = 1;
  request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ifaddrmsg));
  request.header.nlmsg_type = RTM_GETADDR;
  // NLM_F_DUMP asks for the whole table instead of a single entry.
  request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  request.header.nlmsg_seq = kSequence;
  request.message.ifa_family = AF_INET;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(socket.fd(), &request, request.header.nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel),
               sizeof kernel) < 0)
    return addresses;

  // The buffer is read through nlmsghdr pointers, so it needs that type's alignment.
  alignas(nlmsghdr) char buffer[32768];
  for (;;) {
    sockaddr_nl from{};
    socklen_t fromLength = sizeof from;
    const ssize_t received =
        ::recvfrom(socket.fd(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    // Addresses gathered so far are dropped, as without the closing message the list may be
    // incomplete.
    if (received <= 0) return {};
    if (from.nl_pid != 0) continue;  // only the kernel answers
    int length = static_cast<int>(received);
    for (const auto* header = reinterpret_cast<const nlmsghdr*>(buffer); NLMSG_OK(header, length);
         header = NLMSG_NEXT(header, length)) {
      // Replies carry the sequence number of their request; others do not belong to this dump.
      if (header->nlmsg_seq != kSequence) continue;
      if (header->nlmsg_type == NLMSG_DONE) return addresses;
      if (header->nlmsg_type == NLMSG_ERROR) return {};
      CInterfaceAddress address;
      if (header->nlmsg_type == RTM_NEWADDR && ParseAddress(header, address)) addresses.push_back(address);
    }
  }
}

}  // namespace trevlo
