/*
 * Answers a request for the one known library name with a new library object, whose agent has no
 * rows until its Init runs the reader given here.
 */
#include "Mib2Loader.h"

#include "agent/linux/Mib2Agent.h"
#include "platform/TextUtil.h"

namespace trevlo {

namespace {

class CMib2Library final : public ISnmpExtensionLibrary {
 public:
  // The reader keeps references and runs only at Init, so facts and addresses must outlive the
  // library handed out.
  CMib2Library(const CLinuxFacts& facts, IInterfaceAddresses& addresses)
      : m_agent([&facts, &addresses] { return ReadMib2Tables(facts, addresses); }) {}

  bool HasFunction(const std::string& name) const override {
    for (const char* function :
         {"SnmpExtensionInit", "SnmpExtensionInitEx", "SnmpExtensionQuery", "SnmpExtensionTrap"})
      if (name == function) return true;
    return false;
  }
  ISnmpExtensionAgent& Agent() override { return m_agent; }

 private:
  CMib2Agent m_agent;
};

}  // namespace

std::unique_ptr<ISnmpExtensionLibrary> CLinuxSnmpExtensionLoader::Load(const std::string& name) {
  // Library names compare without regard to case, as on Windows.
  if (!EqualsNoCase(name, "inetmib1.dll")) return nullptr;
  return std::make_unique<CMib2Library>(m_facts, m_addresses);
}

}  // namespace trevlo
