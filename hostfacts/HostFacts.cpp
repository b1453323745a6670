/*
 * Puts processor, operating system and memory facts behind one set of getters. The constructor
 * determines the processor record and the system information once, and copies take them over
 * without measuring again. Vendor, name and frequency come from the processor record, while
 * processor count, family, model and stepping come from the system information.
 */
#include "hostfacts/HostFacts.h"

HostFacts::HostFacts() : HostFacts(trevlo::LiveHostFactsSources()) {}

const trevlo::CHostFactsSources& HostFacts::liveSources() { return trevlo::LiveHostFactsSources(); }

// The cpuid, clock, memory and system pointers are used unchecked and must not be null. Measuring
// the time stamp counter can hold construction up for about 50 ms.
HostFacts::HostFacts(const trevlo::CHostFactsSources& sources)
    : m_cpu(trevlo::DetermineCPUInfo(*sources.cpuid, *sources.clock)),
      m_os(sources.os),
      m_memory(*sources.memory),
      m_system(sources.system->Get()) {}

HostFacts::HostFacts(const HostFacts& other) : m_cpu(other.m_cpu), m_os(other.m_os), m_memory(other.m_memory),
                                               m_system(other.m_system) {}

HostFacts& HostFacts::operator=(const HostFacts& other) {
  if (this != &other) assign(other);
  return *this;
}

HostFacts::~HostFacts() = default;

void HostFacts::assign(const HostFacts& other) {
  m_system = other.m_system;
  m_cpu = other.m_cpu;
  m_os = other.m_os;
  m_memory = other.m_memory;
}

unsigned int HostFacts::getCpuNumber() { return m_system.numberOfProcessors; }
const char* HostFacts::getCpuVendor() { return trevlo::CpuVendorText(m_cpu.vendor); }
// The pointer belongs to this object's string, so it must not be used after the object is
// destroyed or assigned to.
const char* HostFacts::getCpuName() { return m_cpu.name.c_str(); }

unsigned long HostFacts::getCpuFrequency() {
  // Going through uint32_t keeps a negative value within 32 bits where unsigned long is wider.
  if (m_cpu.measuredMHz) return static_cast<uint32_t>(*m_cpu.measuredMHz);
  if (m_cpu.estimatedMHz > 0) return static_cast<unsigned long>(m_cpu.estimatedMHz);
  return 0xFFFFFFFFul;  // -1 of the 32-bit result
}

int HostFacts::getCpuFamily() { return m_system.processorLevel; }
// The model is the high byte and the stepping the low one: 0x3C03 gives model 60 and stepping 3.
int HostFacts::getCpuModel() { return m_system.processorRevision >> 8; }
int HostFacts::getCpuStepping() { return m_system.processorRevision & 0xFF; }

const char* HostFacts::getOSName() { return m_os.getOSName(); }
const char* HostFacts::getOSVersion() { return m_os.getOSVersion(); }
const char* HostFacts::getOSComment() { return m_os.getOSComment(); }
int HostFacts::isServer() { return m_os.isServer(); }

uint64_t HostFacts::getTotalRAM() const { return m_memory.getTotalRAM(); }
uint64_t HostFacts::getAvailableRAM() const { return m_memory.getAvailRAM(); }
uint64_t HostFacts::getTotalPageFile() const { return m_memory.getTotalPageFile(); }
uint64_t HostFacts::getAvailablePageFile() const { return m_memory.getAvailPageFile(); }
uint64_t HostFacts::getTotalVirtual() const { return m_memory.getTotalVirtual(); }
uint64_t HostFacts::getAvailableVirtual() const { return m_memory.getAvailVirtual(); }

const trevlo::CPUInfo& HostFacts::cpuInfo() const { return m_cpu; }
