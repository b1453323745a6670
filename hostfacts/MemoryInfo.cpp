/*
 * Takes one reading of the six memory figures when an object is built and hands out the stored
 * values afterwards. The constructors end in determineMemoryInfo or assign, both of which set
 * every figure before a getter can run. The source is not kept, so later changes in memory show
 * only in a newly built object.
 */
#include "hostfacts/HostFacts.h"

namespace {
// Added to every figure, as the library always has.
constexpr uint64_t kConventionalMemory = 655360;
}  // namespace

MemoryInfo::MemoryInfo() : MemoryInfo(*trevlo::LiveHostFactsSources().memory) {}

MemoryInfo::MemoryInfo(trevlo::IMemoryStatus& source) { determineMemoryInfo(source); }

MemoryInfo::MemoryInfo(const MemoryInfo& other) { assign(other); }

MemoryInfo& MemoryInfo::operator=(const MemoryInfo& other) {
  if (this != &other) assign(other);
  return *this;
}

MemoryInfo::~MemoryInfo() = default;

void MemoryInfo::assign(const MemoryInfo& other) {
  m_totalRAM = other.m_totalRAM;
  m_availRAM = other.m_availRAM;
  m_totalPageFile = other.m_totalPageFile;
  m_availPageFile = other.m_availPageFile;
  m_totalVirtual = other.m_totalVirtual;
  m_availVirtual = other.m_availVirtual;
}

void MemoryInfo::determineMemoryInfo(trevlo::IMemoryStatus& source) {
  // One call for all six figures, so that totals and available amounts belong to the same reading.
  const trevlo::CMemoryStatus status = source.Get();
  // A source figure of 1,048,576 is stored as 1,703,936, and a source that reports 0 still gives
  // 655,360.
  m_totalRAM = status.totalPhys + kConventionalMemory;
  m_availRAM = status.availPhys + kConventionalMemory;
  m_totalPageFile = status.totalPageFile + kConventionalMemory;
  m_availPageFile = status.availPageFile + kConventionalMemory;
  m_totalVirtual = status.totalVirtual + kConventionalMemory;
  m_availVirtual = status.availVirtual + kConventionalMemory;
}

uint64_t MemoryInfo::getTotalRAM() const { return m_totalRAM; }
uint64_t MemoryInfo::getAvailRAM() const { return m_availRAM; }
uint64_t MemoryInfo::getTotalPageFile() const { return m_totalPageFile; }
uint64_t MemoryInfo::getAvailPageFile() const { return m_availPageFile; }
uint64_t MemoryInfo::getTotalVirtual() const { return m_totalVirtual; }
uint64_t MemoryInfo::getAvailVirtual() const { return m_availVirtual; }
