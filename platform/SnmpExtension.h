// The MIB-II extension agent that the network probe loads by name and asks
// in-process, the way an SNMP agent asks it: plain records for object
// identifiers, values and variable bindings (RFC 1155, RFC 1157), the agent's
// two calls, and the loader that stands for loading its library and looking
// up its entry points. Windows has the agent as a library; Linux builds in
// one of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace trevlo {

// Request types: the PDU tags of GetRequest and GetNextRequest (RFC 1157).
inline constexpr uint8_t kSnmpGet = 0xA0;
inline constexpr uint8_t kSnmpGetNext = 0xA1;

// Error status of an answer (RFC 1157).
inline constexpr int32_t kSnmpNoError = 0;
inline constexpr int32_t kSnmpNoSuchName = 2;

// Value types: the ASN.1 tags of the universal and application types (RFC 1155).
inline constexpr uint8_t kAsnInteger = 0x02;
inline constexpr uint8_t kAsnOctetString = 0x04;
inline constexpr uint8_t kAsnNull = 0x05;
inline constexpr uint8_t kAsnIpAddress = 0x40;
inline constexpr uint8_t kAsnCounter = 0x41;
inline constexpr uint8_t kAsnGauge = 0x42;

struct CSnmpOid {
  std::vector<uint32_t> ids;  // the sub-identifiers
};

struct CSnmpValue {
  uint8_t type = kAsnNull;
  int64_t number = 0;           // INTEGER (signed 32 bits), Counter and Gauge (unsigned 32 bits)
  std::vector<uint8_t> octets;  // OCTET STRING, IpAddress (four bytes)
};

struct CSnmpVarBind {
  CSnmpOid name;
  CSnmpValue value;
};

class ISnmpExtensionAgent {
 public:
  virtual ~ISnmpExtensionAgent() = default;
  // SnmpExtensionInit with the caller's tick count (milliseconds since the
  // system started); false when the agent cannot start.
  virtual bool Init(uint32_t timeZeroReference) = 0;
  // SnmpExtensionQuery: answers every binding of the list in place (for
  // GETNEXT the name becomes the next instance's name). False when the call
  // itself fails; an answer the agent refuses sets errorStatus and errorIndex
  // (1-based) instead.
  virtual bool Query(uint8_t requestType, std::vector<CSnmpVarBind>& bindings, int32_t& errorStatus,
                     int32_t& errorIndex) = 0;
};

// The loaded library; destroying it unloads it.
class ISnmpExtensionLibrary {
 public:
  virtual ~ISnmpExtensionLibrary() = default;
  // Whether an entry point is there: "SnmpExtensionInit", "SnmpExtensionInitEx",
  // "SnmpExtensionQuery", "SnmpExtensionTrap".
  virtual bool HasFunction(const std::string& name) const = 0;
  // The agent behind the entry points; only used once they have been found.
  virtual ISnmpExtensionAgent& Agent() = 0;
};

class ISnmpExtensionLoader {
 public:
  virtual ~ISnmpExtensionLoader() = default;
  // Loads an extension agent library by name ("inetmib1.dll"); null when it
  // cannot be loaded.
  virtual std::unique_ptr<ISnmpExtensionLibrary> Load(const std::string& name) = 0;
};

}  // namespace trevlo
