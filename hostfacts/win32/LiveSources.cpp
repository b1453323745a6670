// The sources of a running Win32 system: the processor's own CPUID and
// time-stamp counter, the performance counter, GetNativeSystemInfo,
// GlobalMemoryStatusEx, and the platform's version query, registry and
// libraries loaded by name.
#include <windows.h>

#include <cpuid.h>
#include <x86intrin.h>

#include "hostfacts/HostFactsSources.h"
#include "platform/win32/OsVersion.h"
#include "platform/win32/Registry.h"
#include "platform/win32/WindowsLibraries.h"

namespace trevlo {

namespace {

// Answers the host facts queries with processor instructions and Win32 calls, each class filling
// the neutral structures of the sources interface. A failed call is passed on as false or as zero
// figures, without an exception. LiveHostFactsSources binds one static instance of each source,
// with the version, registry and library access that the Windows naming rules need, into a set
// that callers may copy.
class CLiveCpuid final : public ICpuid {
 public:
  bool Execute(uint32_t leaf, uint32_t subleaf, CpuidRegisters& out) override {
    if (__get_cpuid_max(0, nullptr) == 0) return false;
    __cpuid_count(leaf, subleaf, out.eax, out.ebx, out.ecx, out.edx);
    return true;
  }
};

class CLiveClock final : public ICpuClock {
 public:
  std::optional<uint64_t> ReadTimestampCounter() override { return __rdtsc(); }
  bool QueryPerformanceFrequency(int64_t& countsPerSecond) override {
    LARGE_INTEGER frequency{};
    // The leading :: picks the Win32 function; without it the name would mean this method. A rate
    // of zero or less is refused like a failed call, so after true the caller can divide by it.
    if (!::QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) return false;
    countsPerSecond = frequency.QuadPart;
    return true;
  }
  int64_t QueryPerformanceCounter() override {
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
  }
  void BitScanLoop(uint32_t times) override {
    for (uint32_t i = 0; i < times; ++i) {
      uint32_t index;
      // The index is never used; volatile keeps the instruction, and so the timed loop, from being
      // removed.
      asm volatile("bsf %1, %0" : "=r"(index) : "r"(0x80000000u));
      (void)index;
    }
  }
};

class CLiveSystemInformation final : public ISystemInformation {
 public:
  CSystemInformation Get() override {
    // The native variant gives a 32-bit process on 64-bit Windows the real processor's values, not
    // those of the emulated one.
    SYSTEM_INFO system{};
    ::GetNativeSystemInfo(&system);
    CSystemInformation info;
    info.numberOfProcessors = system.dwNumberOfProcessors;
    info.processorLevel = system.wProcessorLevel;
    // Taken over as it is: on x86 Windows already packs the model into the high byte and the
    // stepping into the low one.
    info.processorRevision = system.wProcessorRevision;
    info.pageSize = system.dwPageSize;
    return info;
  }
};

class CLiveMemoryStatus final : public IMemoryStatus {
 public:
  CMemoryStatus Get() override {
    MEMORYSTATUSEX memory{};
    // The call fails unless the structure's size is set beforehand.
    memory.dwLength = sizeof memory;
    CMemoryStatus status;
    // On failure all six figures are 0, and MemoryInfo then reports 655,360 for each.
    if (!::GlobalMemoryStatusEx(&memory)) return status;
    status.totalPhys = memory.ullTotalPhys;
    status.availPhys = memory.ullAvailPhys;
    // Windows reports the commit limit here, RAM included, so the figure is not the size of the
    // page file alone.
    status.totalPageFile = memory.ullTotalPageFile;
    status.availPageFile = memory.ullAvailPageFile;
    status.totalVirtual = memory.ullTotalVirtual;
    status.availVirtual = memory.ullAvailVirtual;
    return status;
  }
};

}  // namespace

const CHostFactsSources& LiveHostFactsSources() {
  static CLiveCpuid cpuid;
  static CLiveClock clock;
  static CLiveSystemInformation system;
  static CLiveMemoryStatus memory;
  static CWin32OsVersion version;
  static CWin32Registry registry;
  static CWin32Libraries libraries;
  // The Linux facts entry is not named and so stays null. Designators must keep the order in which
  // the fields are declared.
  static const CHostFactsSources sources{.cpuid = &cpuid,
                                         .clock = &clock,
                                         .system = &system,
                                         .memory = &memory,
                                         .os = {.version = &version, .registry = &registry, .libraries = &libraries}};
  return sources;
}

}  // namespace trevlo
