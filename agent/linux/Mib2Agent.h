// The suite's own MIB-II extension agent for Linux: it serves ifTable and
// ipAddrTable of RFC 1213, with ifHighSpeed of IF-MIB, and answers GET and
// GETNEXT requests over them as the Windows agent answers the network probe.
// The tables are read once, when the agent is initialised.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "agent/linux/Mib2Tables.h"
#include "platform/SnmpExtension.h"

namespace trevlo {

class CMib2Agent final : public ISnmpExtensionAgent {
 public:
  explicit CMib2Agent(std::function<CMib2Tables()> readTables) : m_readTables(std::move(readTables)) {}

  bool Init(uint32_t timeZeroReference) override;
  // A name with no instance (GET) or none after it (GETNEXT) answers
  // noSuchName with its position, leaving the list as asked; the tables are
  // read-only, so any other request is refused the same way.
  bool Query(uint8_t requestType, std::vector<CSnmpVarBind>& bindings, int32_t& errorStatus,
             int32_t& errorIndex) override;

 private:
  const CSnmpVarBind* Find(const CSnmpOid& name) const;
  const CSnmpVarBind* Next(const CSnmpOid& name) const;

  std::function<CMib2Tables()> m_readTables;
  std::vector<CSnmpVarBind> m_objects;  // every instance served, ordered by name
};

}  // namespace trevlo
