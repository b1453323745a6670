// Where the host facts come from. The library's default constructors use the
// live sources of the running system; tests and support tools give their own
// (a recorded CPUID dump, a fixed clock, a registry fixture).
#pragma once

#include <cstdint>
#include <optional>

namespace trevlo {

class IOsVersion;
class IRegistry;
class IWindowsLibraries;
class CLinuxFacts;

struct CpuidRegisters {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

class ICpuid {
 public:
  virtual ~ICpuid() = default;
  // Executes CPUID; false when the instruction faults (no CPUID at all).
  virtual bool Execute(uint32_t leaf, uint32_t subleaf, CpuidRegisters& out) = 0;
};

// The time-stamp counter, the high-resolution performance counter and the
// bit-scan loop the frequency estimate times.
class ICpuClock {
 public:
  virtual ~ICpuClock() = default;
  // Nothing when reading the counter faults.
  virtual std::optional<uint64_t> ReadTimestampCounter() = 0;
  // Counts per second; false when there is no performance counter.
  virtual bool QueryPerformanceFrequency(int64_t& countsPerSecond) = 0;
  virtual int64_t QueryPerformanceCounter() = 0;
  // Executes bit-scan-forward on 80000000h the given number of times.
  virtual void BitScanLoop(uint32_t times) = 0;
};

// The operating system's system information.
struct CSystemInformation {
  uint32_t numberOfProcessors = 0;
  uint16_t processorLevel = 0;     // processor family
  uint16_t processorRevision = 0;  // model in the high byte, stepping in the low byte
  uint32_t pageSize = 0;
};

class ISystemInformation {
 public:
  virtual ~ISystemInformation() = default;
  virtual CSystemInformation Get() = 0;
};

// The memory status: six figures in bytes.
struct CMemoryStatus {
  uint64_t totalPhys = 0, availPhys = 0;
  uint64_t totalPageFile = 0, availPageFile = 0;
  uint64_t totalVirtual = 0, availVirtual = 0;
};

class IMemoryStatus {
 public:
  virtual ~IMemoryStatus() = default;
  virtual CMemoryStatus Get() = 0;
};

// The sources the operating-system identification uses. The Windows ones may
// be null where the platform has none; the family of the version answer says
// which are asked.
struct COsSources {
  IOsVersion* version = nullptr;
  IRegistry* registry = nullptr;
  IWindowsLibraries* libraries = nullptr;
  const CLinuxFacts* linuxFacts = nullptr;
};

struct CHostFactsSources {
  ICpuid* cpuid = nullptr;
  ICpuClock* clock = nullptr;
  ISystemInformation* system = nullptr;
  IMemoryStatus* memory = nullptr;
  COsSources os;
};

// The live sources of this system, owned by the library.
const CHostFactsSources& LiveHostFactsSources();

}  // namespace trevlo
