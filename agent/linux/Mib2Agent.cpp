/*
 * Flattens the interface and address rows into one list of name and value pairs ordered by object
 * identifier, then answers requests by binary search in it. Init must run before Query, since
 * until then the list is empty and any name asked for is refused. GET needs an exact match, while
 * GETNEXT takes the first name after the one given, which is how a manager walks the tables.
 */
#include "Mib2Agent.h"

#include <algorithm>

namespace trevlo {

namespace {

// ifTable and ipAddrTable columns (RFC 1213), ifHighSpeed (IF-MIB).
const std::vector<uint32_t> kIfEntry{1, 3, 6, 1, 2, 1, 2, 2, 1};
const std::vector<uint32_t> kIpAddrEntry{1, 3, 6, 1, 2, 1, 4, 20, 1};
const std::vector<uint32_t> kIfXEntry{1, 3, 6, 1, 2, 1, 31, 1, 1, 1};
constexpr uint32_t kIfIndex = 1, kIfDescr = 2, kIfType = 3, kIfSpeed = 5, kIfPhysAddress = 6,
                   kIfOperStatus = 8;
constexpr uint32_t kIpAdEntAddr = 1, kIpAdEntIfIndex = 2, kIpAdEntNetMask = 3;
constexpr uint32_t kIfHighSpeed = 15;

// The two searches hand over their arguments in opposite order: lower_bound compares element with
// name, upper_bound name with element. Hence one comparison for each.
bool ObjectBefore(const CSnmpVarBind& object, const CSnmpOid& name) { return object.name.ids < name.ids; }
bool NameBefore(const CSnmpOid& name, const CSnmpVarBind& object) { return name.ids < object.name.ids; }

CSnmpOid Instance(const std::vector<uint32_t>& entry, uint32_t column, const std::vector<uint32_t>& index) {
  CSnmpOid name{entry};
  name.ids.push_back(column);
  name.ids.insert(name.ids.end(), index.begin(), index.end());
  return name;
}

CSnmpValue Number(uint8_t type, int64_t number) {
  CSnmpValue value;
  value.type = type;
  value.number = number;
  return value;
}

template <typename Bytes>
CSnmpValue Octets(uint8_t type, const Bytes& bytes) {
  CSnmpValue value;
  value.type = type;
  value.octets.assign(bytes.begin(), bytes.end());
  return value;
}

std::vector<CSnmpVarBind> Objects(const CMib2Tables& tables) {
  std::vector<CSnmpVarBind> objects;
  for (const CMib2Interface& row : tables.interfaces) {
    const std::vector<uint32_t> index{row.index};
    objects.push_back({Instance(kIfEntry, kIfIndex, index), Number(kAsnInteger, row.index)});
    objects.push_back({Instance(kIfEntry, kIfDescr, index), Octets(kAsnOctetString, row.descr)});
    objects.push_back({Instance(kIfEntry, kIfType, index), Number(kAsnInteger, row.type)});
    objects.push_back({Instance(kIfEntry, kIfSpeed, index), Number(kAsnGauge, row.speed)});
    objects.push_back({Instance(kIfEntry, kIfPhysAddress, index), Octets(kAsnOctetString, row.physAddress)});
    objects.push_back({Instance(kIfEntry, kIfOperStatus, index), Number(kAsnInteger, row.operStatus)});
    objects.push_back({Instance(kIfXEntry, kIfHighSpeed, index), Number(kAsnGauge, row.highSpeed)});
  }
  for (const CMib2Address& row : tables.addresses) {
    const std::vector<uint32_t> index(row.address.begin(), row.address.end());
    objects.push_back({Instance(kIpAddrEntry, kIpAdEntAddr, index), Octets(kAsnIpAddress, row.address)});
    objects.push_back({Instance(kIpAddrEntry, kIpAdEntIfIndex, index), Number(kAsnInteger, row.ifIndex)});
    objects.push_back({Instance(kIpAddrEntry, kIpAdEntNetMask, index), Octets(kAsnIpAddress, row.netMask)});
  }
  // Rows were added one at a time, but SNMP orders by column first: ifIndex of every interface
  // precedes the first ifDescr. Both searches rely on this order.
  std::sort(objects.begin(), objects.end(),
            [](const CSnmpVarBind& a, const CSnmpVarBind& b) { return a.name.ids < b.name.ids; });
  return objects;
}

}  // namespace

bool CMib2Agent::Init(uint32_t) {
  m_objects = Objects(m_readTables());
  return true;
}

bool CMib2Agent::Query(uint8_t requestType, std::vector<CSnmpVarBind>& bindings, int32_t& errorStatus,
                       int32_t& errorIndex) {
  errorStatus = kSnmpNoError;
  errorIndex = 0;
  // Answers are built in a copy, so a refusal at the third name leaves the first two bindings as
  // they were asked.
  std::vector<CSnmpVarBind> answers = bindings;
  for (size_t i = 0; i < answers.size(); ++i) {
    const CSnmpVarBind* object = requestType == kSnmpGet       ? Find(answers[i].name)
                                 : requestType == kSnmpGetNext ? Next(answers[i].name)
                                                               : nullptr;
    if (!object) {
      errorStatus = kSnmpNoSuchName;
      // SNMP counts bindings from 1; index 0 goes with no error.
      errorIndex = static_cast<int32_t>(i + 1);
      return true;
    }
    answers[i] = *object;
  }
  bindings = std::move(answers);
  return true;
}

const CSnmpVarBind* CMib2Agent::Find(const CSnmpOid& name) const {
  const auto at = std::lower_bound(m_objects.begin(), m_objects.end(), name, ObjectBefore);
  // The search stops at the first name not before the one asked, which may be a neighbour, so
  // equality is checked.
  return at != m_objects.end() && at->name.ids == name.ids ? &*at : nullptr;
}

const CSnmpVarBind* CMib2Agent::Next(const CSnmpOid& name) const {
  // The name need not exist: a bare column gives its first instance, and the last instance of one
  // table leads into the next. Null after the last object ends a walk.
  const auto at = std::upper_bound(m_objects.begin(), m_objects.end(), name, NameBefore);
  return at != m_objects.end() ? &*at : nullptr;
}

}  // namespace trevlo
