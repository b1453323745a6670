/*
 * Loads an SNMP extension library and puts queries to it inside this process. Load wraps the
 * module in a library object, which looks up the two entry points and gives them to its agent.
 * Each Query copies the names into SNMP structures, calls the library, copies names and values
 * back and frees the structures. The library object has to outlive any use of its agent, since its
 * destructor unloads the code.
 */
#include "agent/win32/SnmpExtensionLoader.h"

#include <windows.h>
#include <snmp.h>

#include <cstring>

#include "platform/win32/WideText.h"

namespace trevlo {

namespace {

using InitFunction = BOOL(WINAPI*)(DWORD, HANDLE*, AsnObjectIdentifier*);
using QueryFunction = BOOL(WINAPI*)(BYTE, SnmpVarBindList*, AsnInteger32*, AsnInteger32*);

void ToOid(const CSnmpOid& from, AsnObjectIdentifier& to) {
  to.idLength = static_cast<UINT>(from.ids.size());
  // An empty identifier still asks for one element, so the request is never for zero bytes.
  to.ids = static_cast<UINT*>(SnmpUtilMemAlloc(static_cast<UINT>(sizeof(UINT) * std::max<size_t>(1, from.ids.size()))));
  for (size_t i = 0; i < from.ids.size(); ++i) to.ids[i] = from.ids[i];
}

CSnmpOid FromOid(const AsnObjectIdentifier& from) {
  CSnmpOid oid;
  oid.ids.assign(from.ids, from.ids + from.idLength);
  return oid;
}

// The type code is kept even when the value is of a kind not copied here, so a caller can still
// tell such an answer, for example an end marker, from a number.
CSnmpValue FromValue(const AsnAny& from) {
  CSnmpValue value;
  value.type = from.asnType;
  switch (from.asnType) {
    case ASN_INTEGER: value.number = from.asnValue.number; break;
    case ASN_RFC1155_COUNTER:
    case ASN_RFC1155_GAUGE:
    case ASN_RFC1155_TIMETICKS: value.number = from.asnValue.unsigned32; break;
    case ASN_OCTETSTRING:
    case ASN_RFC1155_IPADDRESS:
    case ASN_RFC1155_OPAQUE:
      value.octets.assign(from.asnValue.string.stream, from.asnValue.string.stream + from.asnValue.string.length);
      break;
    default: break;
  }
  return value;
}

class CWin32SnmpAgent final : public ISnmpExtensionAgent {
 public:
  CWin32SnmpAgent(InitFunction init, QueryFunction query) : m_init(init), m_query(query) {}
  bool Init(uint32_t timeZeroReference) override {
    HANDLE trapEvent = nullptr;
    AsnObjectIdentifier region{};
    // The trap event and the region are required by the call but dropped after it; only success is
    // reported.
    return m_init && m_init(timeZeroReference, &trapEvent, &region);
  }
  bool Query(uint8_t requestType, std::vector<CSnmpVarBind>& bindings, int32_t& errorStatus,
             int32_t& errorIndex) override {
    if (!m_query) return false;
    SnmpVarBindList list{};
    list.len = static_cast<UINT>(bindings.size());
    list.list = static_cast<SnmpVarBind*>(SnmpUtilMemAlloc(static_cast<UINT>(sizeof(SnmpVarBind) * std::max<size_t>(1, bindings.size()))));
    // Clears the fields that the loop does not set, so that the later free meets no stray
    // pointers.
    std::memset(list.list, 0, sizeof(SnmpVarBind) * std::max<size_t>(1, bindings.size()));
    for (size_t i = 0; i < bindings.size(); ++i) {
      ToOid(bindings[i].name, list.list[i].name);
      list.list[i].value.asnType = ASN_NULL;
    }
    AsnInteger32 status = 0, index = 0;
    const bool answered = m_query(requestType, &list, &status, &index);
    // On failure the caller's bindings and both error values stay as they were.
    if (answered) {
      errorStatus = status;
      errorIndex = index;
      // Bounded by both lengths, because the library receives the list by address and could change
      // its length.
      for (size_t i = 0; i < bindings.size() && i < list.len; ++i) {
        bindings[i].name = FromOid(list.list[i].name);
        bindings[i].value = FromValue(list.list[i].value);
      }
    }
    // Frees each binding's name and value first, then the array that holds them, on success and
    // failure alike.
    for (UINT i = 0; i < list.len; ++i) SnmpUtilVarBindFree(&list.list[i]);
    SnmpUtilMemFree(list.list);
    return answered;
  }

 private:
  InitFunction m_init;
  QueryFunction m_query;
};

class CWin32SnmpLibrary final : public ISnmpExtensionLibrary {
 public:
  // m_agent's initializer calls Find, which reads m_module. Members are initialized in declaration
  // order, so m_module has to stay declared first. A missing entry point becomes null, and the
  // agent's call then returns false.
  explicit CWin32SnmpLibrary(HMODULE module)
      : m_module(module),
        m_agent(reinterpret_cast<InitFunction>(Find("SnmpExtensionInit")),
                reinterpret_cast<QueryFunction>(Find("SnmpExtensionQuery"))) {}
  ~CWin32SnmpLibrary() override { ::FreeLibrary(m_module); }
  CWin32SnmpLibrary(const CWin32SnmpLibrary&) = delete;
  CWin32SnmpLibrary& operator=(const CWin32SnmpLibrary&) = delete;
  bool HasFunction(const std::string& name) const override { return Find(name.c_str()) != nullptr; }
  ISnmpExtensionAgent& Agent() override { return m_agent; }

 private:
  void* Find(const char* name) const { return reinterpret_cast<void*>(::GetProcAddress(m_module, name)); }
  HMODULE m_module;
  CWin32SnmpAgent m_agent;
};

}  // namespace

std::unique_ptr<ISnmpExtensionLibrary> CWin32SnmpExtensionLoader::Load(const std::string& name) {
  const HMODULE module = ::LoadLibraryW(Widen(name).c_str());
  if (!module) return nullptr;
  return std::make_unique<CWin32SnmpLibrary>(module);
}

}  // namespace trevlo
