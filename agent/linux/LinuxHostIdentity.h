// The computer's description and primary IP address on Linux: the pretty
// host name of /etc/machine-info, and the first address the host name
// resolves to that is not a loopback address, else the first address of the
// interface that carries the default route that is not one either (a default
// route through lo gives no primary address).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "agent/Probes.h"
#include "platform/linux/Facts.h"

namespace trevlo {

// Name resolution and interface addresses (IPv4, host byte order).
class IAddressResolver {
 public:
  virtual ~IAddressResolver() = default;
  virtual std::optional<std::string> HostName() = 0;
  // The host name's IPv4 addresses in answer order; nothing when it does not resolve.
  virtual std::optional<std::vector<uint32_t>> Resolve(const std::string& name) = 0;
  // The interface's IPv4 addresses in the system's order.
  virtual std::vector<uint32_t> InterfaceAddresses(const std::string& interfaceName) = 0;
};

// The system resolver and getifaddrs.
class CSystemAddressResolver final : public IAddressResolver {
 public:
  std::optional<std::string> HostName() override;
  std::optional<std::vector<uint32_t>> Resolve(const std::string& name) override;
  std::vector<uint32_t> InterfaceAddresses(const std::string& interfaceName) override;
};

class CLinuxHostIdentity final : public IHostIdentity {
 public:
  CLinuxHostIdentity(const CLinuxFacts& facts, IAddressResolver& resolver, IDebugLog& log)
      : m_facts(facts), m_resolver(resolver), m_log(log) {}

  std::string Description() override;
  std::string PrimaryIPAddress() override;

  // The interface of the IPv4 default route (proc/net/route); empty when none.
  std::string DefaultRouteInterface() const;

 private:
  const CLinuxFacts& m_facts;
  IAddressResolver& m_resolver;
  IDebugLog& m_log;
};

std::string DottedAddress(uint32_t address);
// 127.0.0.0/8.
bool IsLoopbackAddress(uint32_t address);

}  // namespace trevlo
