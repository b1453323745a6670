// The sources of the running system.
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <string>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

#include "hostfacts/HostFactsSources.h"
#include "platform/OsVersion.h"
#include "platform/linux/Facts.h"
#include "platform/linux/OsVersion.h"

namespace trevlo {

namespace {

// Answers the host facts queries from the running machine: CPUID and the time-stamp counter by
// instruction, processor numbers from cpuinfo, memory from sysinfo, the address space limit and
// /proc/self/status. LiveHostFactsSources ties one static instance of each source into a set of
// pointers, so callers may copy the set freely. Its registry and libraries entries stay null here.
// On processors other than x86, CPUID and the counter report that they have nothing instead of an
// invented value.
class CLiveCpuid final : public ICpuid {
 public:
  bool Execute(uint32_t leaf, uint32_t subleaf, CpuidRegisters& out) override {
#if defined(__i386__) || defined(__x86_64__)
    // A processor without the instruction reports a maximum of 0.
    if (__get_cpuid_max(0, nullptr) == 0) return false;
    __cpuid_count(leaf, subleaf, out.eax, out.ebx, out.ecx, out.edx);
    return true;
#else
    (void)leaf, (void)subleaf, (void)out;
    return false;
#endif
  }
};

// The monotonic clock, in nanoseconds, stands for the performance counter.
class CLiveClock final : public ICpuClock {
 public:
  std::optional<uint64_t> ReadTimestampCounter() override {
#if defined(__i386__) || defined(__x86_64__)
    return __rdtsc();
#else
    return std::nullopt;
#endif
  }
  bool QueryPerformanceFrequency(int64_t& countsPerSecond) override {
    countsPerSecond = 1000000000;
    return true;
  }
  int64_t QueryPerformanceCounter() override {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened before the multiplication, which would overflow a 32-bit time_t; 2 s and 5 ns give
    // 2,000,000,005.
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  }
  void BitScanLoop(uint32_t times) override {
    for (uint32_t i = 0; i < times; ++i) {
      uint32_t value = 0x80000000u;
#if defined(__i386__) || defined(__x86_64__)
      uint32_t index;
      // The result is unused, so volatile is what stops the compiler from removing the instruction
      // and with it the loop being timed.
      asm volatile("bsf %1, %0" : "=r"(index) : "r"(value));
      (void)index;
#else
      // An empty statement that claims to change value: it keeps the loop alive where there is no
      // bsf instruction.
      asm volatile("" : "+r"(value));
#endif
    }
  }
};

class CLiveSystemInformation final : public ISystemInformation {
 public:
  CSystemInformation Get() override {
    const CCpuinfoSummary cpu = CLinuxFacts().Cpuinfo();
    CSystemInformation info;
    info.numberOfProcessors = cpu.processors;
    // When cpuinfo yields no count, the configured number of processors is used, and 1 if that
    // fails too, so the count is never 0.
    if (info.numberOfProcessors == 0) {
      const long online = ::sysconf(_SC_NPROCESSORS_CONF);
      info.numberOfProcessors = online > 0 ? static_cast<uint32_t>(online) : 1;
    }
    info.processorLevel = static_cast<uint16_t>(cpu.family);
    // Packs the model into the high byte and the stepping into the low one: model 158 (9Eh) and
    // stepping 10 (0Ah) give 9E0Ah. The masks keep a large stepping from spilling into the model.
    info.processorRevision = static_cast<uint16_t>(((cpu.model & 0xFF) << 8) | (cpu.stepping & 0xFF));
    info.pageSize = static_cast<uint32_t>(::sysconf(_SC_PAGESIZE));
    return info;
  }
};

// RAM and swap from sysinfo; the virtual figures are the process's address
// space: its limit (or the machine's user address space) and what it has
// not mapped yet.
class CLiveMemoryStatus final : public IMemoryStatus {
 public:
  CMemoryStatus Get() override {
    CMemoryStatus status;
    struct sysinfo info {};
    // If the call fails, the four RAM and swap figures stay 0; the virtual ones are still found
    // below.
    if (::sysinfo(&info) == 0) {
      // sysinfo counts in blocks of mem_unit bytes; a unit of 0 is taken as plain bytes, since
      // multiplying by it would wipe out every figure.
      const unsigned long unit = info.mem_unit ? info.mem_unit : 1;
      status.totalPhys = info.totalram * unit;
      status.availPhys = (info.freeram + info.bufferram) * unit;
      status.totalPageFile = info.totalswap * unit;
      status.availPageFile = info.freeswap * unit;
    }
    rlimit limit{};
    const unsigned long userSpace = sizeof(void*) == 8 ? (1ul << 47) : 0xC0000000ul;
    // The limit counts only when it is set and lower than the user address space; otherwise the
    // address space is the total.
    status.totalVirtual =
        (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < userSpace)
            ? static_cast<unsigned long>(limit.rlim_cur)
            : userSpace;
    unsigned long mapped = 0;
    std::ifstream statusFile("/proc/self/status");
    std::string key;
    // Reads the first word of each line and skips the rest until VmSize turns up. That figure is
    // in kB, hence the factor of 1024.
    while (statusFile >> key) {
      if (key == "VmSize:") {
        statusFile >> mapped;
        mapped *= 1024;
        break;
      }
      statusFile.ignore(4096, '\n');
    }
    // The unsigned subtraction would wrap to a huge figure if more were mapped than the limit
    // allows, as after a limit is lowered. If VmSize was not found, mapped is 0 and the whole
    // total counts as available.
    status.availVirtual = mapped < status.totalVirtual ? status.totalVirtual - mapped : 0;
    return status;
  }
};

}  // namespace

const CHostFactsSources& LiveHostFactsSources() {
  static CLiveCpuid cpuid;
  static CLiveClock clock;
  static CLiveSystemInformation system;
  static CLiveMemoryStatus memory;
  static CLinuxOsVersion version;
  static const CLinuxFacts linuxFacts;
  static const CHostFactsSources sources = [] {
    CHostFactsSources s;
    s.cpuid = &cpuid;
    s.clock = &clock;
    s.system = &system;
    s.memory = &memory;
    s.os.version = &version;
    s.os.linuxFacts = &linuxFacts;
    return s;
  }();
  return sources;
}

}  // namespace trevlo
