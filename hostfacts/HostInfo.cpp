// HostInfo: prints what the host facts library finds, one "name: value" per
// line; with --cpuid FILE the processor of a recorded CPUID dump instead of
// this one.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "hostfacts/CpuidRecording.h"
#include "hostfacts/HostFacts.h"
#include "platform/StandardOptions.h"

namespace {

// Two paths lead to the same processor printer. Without arguments, main builds a HostFacts from
// the live sources and prints everything; with --cpuid FILE it copies the live source set, swaps
// in a processor, clock and system information backed by the recording, and prints the processor
// part alone. RecordedSystem and NoClock are the adapters that keep this computer's own values out
// of that answer. The source set holds plain pointers, so the recording and both adapters are
// locals of main, declared before the HostFacts that reads them.
constexpr const char* kUsage =
    "Usage: HostInfo [--cpuid FILE]\n"
    "Prints the processor, operating system and memory facts of this computer as the\n"
    "agent records them, one \"name: value\" per line.\n"
    "\n"
    "Options:\n"
    "  --cpuid FILE        identify the processor of the recorded CPUID dump FILE\n"
    "                      instead: the first line names the recording, the others\n"
    "                      are its processor's facts alone (a recording has no clock,\n"
    "                      operating system or memory)\n"
    "  -h, --help          show this help and exit\n"
    "      --version       show the version and exit\n"
    "\n"
    "A recording has one line per CPUID execution, \"LEAF SUBLEAF EAX EBX ECX EDX\" in\n"
    "hexadecimal; lines starting with # are comments.\n"
    "\n"
    "Exit status:\n"
    "  0   the facts were printed\n"
    "  1   the recording cannot be read\n"
    "  2   wrong arguments\n";

// The recorded processor's own system information.
class RecordedSystem final : public trevlo::ISystemInformation {
 public:
  explicit RecordedSystem(const trevlo::CCpuidRecording& recording) : m_recording(recording) {}
  trevlo::CSystemInformation Get() override { return m_recording.SystemInformation(); }

 private:
  // Held by reference, so the recording must outlive this object; main ensures it by declaring the
  // owning pointer first.
  const trevlo::CCpuidRecording& m_recording;
};

// A recording holds no clock: nothing is measured, on this computer either.
class NoClock final : public trevlo::ICpuClock {
 public:
  std::optional<uint64_t> ReadTimestampCounter() override { return std::nullopt; }
  bool QueryPerformanceFrequency(int64_t& countsPerSecond) override {
    // Cleared although the answer is false, so that a caller never reads an uninitialised rate.
    countsPerSecond = 0;
    return false;
  }
  int64_t QueryPerformanceCounter() override { return 0; }
  void BitScanLoop(uint32_t) override {}
};

// The get lines go through the HostFacts getters, while the cpuid lines and the L2 size come
// straight from the processor record, so the two views can be compared. withClock is false for a
// recording, where NoClock gives nothing to derive a frequency from.
void PrintProcessor(HostFacts& facts, bool withClock) {
  const trevlo::CPUInfo& cpu = facts.cpuInfo();
  std::printf("getCpuVendor: %s\n", facts.getCpuVendor());
  std::printf("getCpuName: %s\n", facts.getCpuName());
  if (withClock) std::printf("getCpuFrequency: %lu\n", facts.getCpuFrequency());
  std::printf("getCpuNumber: %u\n", facts.getCpuNumber());
  std::printf("getCpuFamily: %d\n", facts.getCpuFamily());
  std::printf("getCpuModel: %d\n", facts.getCpuModel());
  std::printf("getCpuStepping: %d\n", facts.getCpuStepping());
  std::printf("cpuid vendor id: %s\n", cpu.vendorId);
  std::printf("cpuid family: %d\n", cpu.family);
  std::printf("cpuid model: %d\n", cpu.model);
  std::printf("cpuid stepping: %d\n", cpu.stepping);
  std::printf("cpuid extended family: %d\n", cpu.extendedFamily);
  std::printf("cpuid extended model: %d\n", cpu.extendedModel);
  std::printf("l2 size: %d\n", cpu.l2Size);
}

void PrintSystem(HostFacts& facts) {
  std::printf("getOSName: %s\n", facts.getOSName());
  std::printf("getOSVersion: %s\n", facts.getOSVersion());
  std::printf("getOSComment: %s\n", facts.getOSComment());
  std::printf("isServer: %d\n", facts.isServer());
  // PRIu64 because uint64_t is a different basic type on Linux and on Windows; a fixed %lu would
  // read only 32 bits there.
  std::printf("getTotalRAM: %" PRIu64 "\n", facts.getTotalRAM());
  std::printf("getAvailableRAM: %" PRIu64 "\n", facts.getAvailableRAM());
  std::printf("getTotalPageFile: %" PRIu64 "\n", facts.getTotalPageFile());
  std::printf("getAvailablePageFile: %" PRIu64 "\n", facts.getAvailablePageFile());
  std::printf("getTotalVirtual: %" PRIu64 "\n", facts.getTotalVirtual());
  std::printf("getAvailableVirtual: %" PRIu64 "\n", facts.getAvailableVirtual());
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before the arguments are counted: "HostInfo --help" has an argc of 2 and would
  // otherwise end as a usage error with status 2.
  if (const auto answered = trevlo::AnswerStandardOptions(argc, argv, "HostInfo", kUsage)) return *answered;
  if (argc == 1) {
    HostFacts facts;
    PrintProcessor(facts, true);
    PrintSystem(facts);
    return 0;
  }
  // Exactly the option and its file are accepted. "HostInfo --cpuid" without a file ends here,
  // with the usage on stderr so that stdout holds nothing but facts.
  if (argc != 3 || std::strcmp(argv[1], "--cpuid") != 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string error;
  // A null result means that the recording could not be loaded; the reason is then in error.
  const std::unique_ptr<trevlo::CCpuidRecording> recording = trevlo::CCpuidRecording::Load(argv[2], &error);
  if (!recording) {
    std::fprintf(stderr, "HostInfo: %s\n", error.c_str());
    return 1;
  }
  RecordedSystem system(*recording);
  NoClock clock;
  // A copy, so the shared live set stays as it is. Its memory and operating system entries still
  // describe this computer, which is why PrintSystem is not called on this path.
  trevlo::CHostFactsSources sources = HostFacts::liveSources();
  sources.cpuid = recording.get();
  sources.clock = &clock;
  sources.system = &system;
  HostFacts facts(sources);
  std::printf("recorded processor: %s\n", argv[2]);
  PrintProcessor(facts, false);
  return 0;
}
