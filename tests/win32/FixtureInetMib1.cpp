// A fixture MIB-II extension agent, built as inetmib1.dll beside the tests
// and loaded in place of Wine's own (WINEDLLOVERRIDES=inetmib1=n), which
// reports no adapter: a loopback interface, an Ethernet adapter at 1 Gb/s
// and a saturated 10 Gb/s one, with their addresses.
#include <windows.h>
#include <snmp.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One object identifier with its value. The type decides which field Answer reads: octets for
// strings and addresses, number for the rest.
struct Entry {
  std::vector<UINT> oid;
  BYTE type;
  LONG number;
  std::string octets;
};

// Joins a table column and a row index: column 1.3.6.1.2.1.2.2.1.2 with index 2 gives
// 1.3.6.1.2.1.2.2.1.2.2, the description of interface 2.
std::vector<UINT> Oid(std::initializer_list<UINT> prefix, std::initializer_list<UINT> index) {
  std::vector<UINT> ids(prefix);
  ids.insert(ids.end(), index);
  return ids;
}

std::vector<Entry> Table() {
  std::vector<Entry> table;
  struct Interface {
    UINT index;
    const char* descr;
    LONG type;
    // Bits per second in 32 bits, which cannot hold 10 Gb/s: that adapter gives the largest value,
    // 4294967295, and its real speed is in highSpeed, in millions of bits per second.
    ULONG speed;
    std::string mac;
    LONG status;
    ULONG highSpeed;
  } interfaces[] = {
      {1, "Loopback", 24, 10000000, "", 1, 10},
      {2, "Fixture Gigabit Ethernet", 6, 1000000000, std::string("\x00\x1b\x21\x3a\x4b\x5c", 6), 1, 1000},
      {3, "Fixture 10 Gigabit Ethernet", 6, 4294967295u, std::string("\x00\x1b\x21\x3a\x4b\x5d", 6), 2, 10000},
  };
  for (const Interface& i : interfaces) {
    table.push_back({Oid({1, 3, 6, 1, 2, 1, 2, 2, 1, 1}, {i.index}), ASN_INTEGER, static_cast<LONG>(i.index), ""});
    table.push_back({Oid({1, 3, 6, 1, 2, 1, 2, 2, 1, 2}, {i.index}), ASN_OCTETSTRING, 0, i.descr});
    table.push_back({Oid({1, 3, 6, 1, 2, 1, 2, 2, 1, 3}, {i.index}), ASN_INTEGER, i.type, ""});
    // The cast keeps the 32 bits: 4294967295 is stored as -1 and is 4294967295 again when read as
    // an unsigned gauge.
    table.push_back({Oid({1, 3, 6, 1, 2, 1, 2, 2, 1, 5}, {i.index}), ASN_RFC1155_GAUGE, static_cast<LONG>(i.speed), ""});
    table.push_back({Oid({1, 3, 6, 1, 2, 1, 2, 2, 1, 6}, {i.index}), ASN_OCTETSTRING, 0, i.mac});
    table.push_back({Oid({1, 3, 6, 1, 2, 1, 2, 2, 1, 8}, {i.index}), ASN_INTEGER, i.status, ""});
    table.push_back({Oid({1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 15}, {i.index}), ASN_RFC1155_GAUGE, static_cast<LONG>(i.highSpeed), ""});
  }
  struct Address {
    UINT a, b, c, d;
    LONG ifIndex;
    std::string mask;
  } addresses[] = {{10, 0, 0, 7, 2, std::string("\xff\xff\xff\x00", 4)},
                   {127, 0, 0, 1, 1, std::string("\xff\x00\x00\x00", 4)},
                   {192, 168, 40, 9, 3, std::string("\xff\xff\xfc\x00", 4)}};
  for (const Address& a : addresses) {
    const std::string ip{static_cast<char>(a.a), static_cast<char>(a.b), static_cast<char>(a.c), static_cast<char>(a.d)};
    table.push_back({Oid({1, 3, 6, 1, 2, 1, 4, 20, 1, 1}, {a.a, a.b, a.c, a.d}), ASN_RFC1155_IPADDRESS, 0, ip});
    table.push_back({Oid({1, 3, 6, 1, 2, 1, 4, 20, 1, 2}, {a.a, a.b, a.c, a.d}), ASN_INTEGER, a.ifIndex, ""});
    table.push_back({Oid({1, 3, 6, 1, 2, 1, 4, 20, 1, 3}, {a.a, a.b, a.c, a.d}), ASN_RFC1155_IPADDRESS, 0, a.mask});
  }
  // The rows were added interface by interface, but a walk must see them in identifier order,
  // column by column. Vectors compare number by number, which is that order, and the binary search
  // for GETNEXT depends on it.
  std::sort(table.begin(), table.end(), [](const Entry& x, const Entry& y) { return x.oid < y.oid; });
  return table;
}

// Overwrites the binding with the entry's identifier and value. The memory comes from
// SnmpUtilMemAlloc because the caller releases bindings with the snmpapi functions, which must not
// meet memory from new or malloc.
void Answer(const Entry& entry, SnmpVarBind& binding) {
  SnmpUtilOidFree(&binding.name);
  binding.name.idLength = static_cast<UINT>(entry.oid.size());
  binding.name.ids = static_cast<UINT*>(SnmpUtilMemAlloc(static_cast<UINT>(sizeof(UINT) * entry.oid.size())));
  std::copy(entry.oid.begin(), entry.oid.end(), binding.name.ids);
  binding.value.asnType = entry.type;
  if (entry.type == ASN_OCTETSTRING || entry.type == ASN_RFC1155_IPADDRESS) {
    binding.value.asnValue.string.length = static_cast<UINT>(entry.octets.size());
    // The extra byte keeps the request above zero for empty octets, such as the loopback's
    // hardware address; length still gives the true size.
    binding.value.asnValue.string.stream = static_cast<BYTE*>(SnmpUtilMemAlloc(static_cast<UINT>(entry.octets.size() + 1)));
    std::memcpy(binding.value.asnValue.string.stream, entry.octets.data(), entry.octets.size());
    // Tells the snmpapi functions that the stream was allocated and is to be freed with the
    // binding.
    binding.value.asnValue.string.dynamic = TRUE;
  } else {
    binding.value.asnValue.number = entry.number;
  }
}

}  // namespace

extern "C" __declspec(dllexport) BOOL WINAPI SnmpExtensionInit(DWORD, HANDLE* trapEvent, AsnObjectIdentifier* region) {
  *trapEvent = nullptr;
  // Static because region keeps pointing at it after the return.
  static UINT mib2[] = {1, 3, 6, 1, 2, 1};
  region->idLength = 6;
  region->ids = mib2;
  return TRUE;
}

// FALSE says that there is no further region besides the one SnmpExtensionInit gave.
extern "C" __declspec(dllexport) BOOL WINAPI SnmpExtensionInitEx(AsnObjectIdentifier*) { return FALSE; }

extern "C" __declspec(dllexport) BOOL WINAPI SnmpExtensionTrap(AsnObjectIdentifier*, AsnInteger32*, AsnInteger32*,
                                                               AsnTimeticks*, SnmpVarBindList*) {
  return FALSE;
}

extern "C" __declspec(dllexport) BOOL WINAPI SnmpExtensionQuery(BYTE request, SnmpVarBindList* list,
                                                                AsnInteger32* errorStatus, AsnInteger32* errorIndex) {
  static const std::vector<Entry> table = Table();
  *errorStatus = SNMP_ERRORSTATUS_NOERROR;
  *errorIndex = 0;
  for (UINT i = 0; i < list->len; ++i) {
    // A copy of the identifier asked for, as a vector that compares with the table's.
    const std::vector<UINT> asked(list->list[i].name.ids, list->list[i].name.ids + list->list[i].name.idLength);
    // GETNEXT takes the first entry strictly after the identifier, which need not exist itself:
    // 1.3.6.1.2.1.2.2.1.1 leads to its row 1, and row 3 of that column leads to row 1 of column 2.
    // Other requests need an exact match.
    const auto found =
        request == SNMP_PDU_GETNEXT
            ? std::upper_bound(table.begin(), table.end(), asked, [](const std::vector<UINT>& oid, const Entry& e) { return oid < e.oid; })
            : std::find_if(table.begin(), table.end(), [&](const Entry& e) { return e.oid == asked; });
    // A walk past the last entry ends here. The error index counts from 1, and bindings before
    // this one are already filled in.
    if (found == table.end()) {
      *errorStatus = SNMP_ERRORSTATUS_NOSUCHNAME;
      *errorIndex = static_cast<AsnInteger32>(i + 1);
      // TRUE although nothing was found: the failure is told through the error status.
      return TRUE;
    }
    Answer(*found, list->list[i]);
  }
  return TRUE;
}
