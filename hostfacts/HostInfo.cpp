// HostInfo: prints what the host facts library finds, one "name: value" per
// line; with --cpuid FILE the processor of a recorded CPUID dump instead of
// this one.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "hostfacts/CpuidRecording.h"
#include "hostfacts/HostFacts.h"

namespace {

// The recorded processor's own system information.
class RecordedSystem final : public trevlo::ISystemInformation {
 public:
  explicit RecordedSystem(const trevlo::CCpuidRecording& recording) : m_recording(recording) {}
  trevlo::CSystemInformation Get() override { return m_recording.SystemInformation(); }

 private:
  const trevlo::CCpuidRecording& m_recording;
};

int Usage(FILE* out) {
  std::fprintf(out, "Usage: HostInfo [--cpuid FILE]\n"
                    "Prints the processor, operating system and memory facts of this computer;\n"
                    "with --cpuid, identifies the processor of a recorded CPUID dump instead.\n");
  return out == stdout ? 0 : 2;
}

void Print(HostFacts& facts) {
  const trevlo::CPUInfo& cpu = facts.cpuInfo();
  std::printf("getCpuVendor: %s\n", facts.getCpuVendor());
  std::printf("getCpuName: %s\n", facts.getCpuName());
  std::printf("getCpuFrequency: %lu\n", facts.getCpuFrequency());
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
  std::printf("getOSName: %s\n", facts.getOSName());
  std::printf("getOSVersion: %s\n", facts.getOSVersion());
  std::printf("getOSComment: %s\n", facts.getOSComment());
  std::printf("isServer: %d\n", facts.isServer());
  std::printf("getTotalRAM: %lu\n", facts.getTotalRAM());
  std::printf("getAvailableRAM: %lu\n", facts.getAvailableRAM());
  std::printf("getTotalPageFile: %lu\n", facts.getTotalPageFile());
  std::printf("getAvailablePageFile: %lu\n", facts.getAvailablePageFile());
  std::printf("getTotalVirtual: %lu\n", facts.getTotalVirtual());
  std::printf("getAvailableVirtual: %lu\n", facts.getAvailableVirtual());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) return Usage(stdout);
  if (argc == 1) {
    HostFacts facts;
    Print(facts);
    return 0;
  }
  if (argc != 3 || std::strcmp(argv[1], "--cpuid") != 0) return Usage(stderr);
  std::string error;
  const std::unique_ptr<trevlo::CCpuidRecording> recording = trevlo::CCpuidRecording::Load(argv[2], &error);
  if (!recording) {
    std::fprintf(stderr, "HostInfo: %s\n", error.c_str());
    return 1;
  }
  RecordedSystem system(*recording);
  trevlo::CHostFactsSources sources = HostFacts::liveSources();
  sources.cpuid = recording.get();
  sources.system = &system;
  HostFacts facts(sources);
  Print(facts);
  return 0;
}
