// The processor record the host facts library fills once per object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace trevlo {

class ICpuClock;
class ICpuid;

enum CpuVendor : int32_t {
  kVendorAmd = 0,
  kVendorIntel = 1,
  kVendorNsc = 2,
  kVendorUmc = 3,
  kVendorCyrix = 4,
  kVendorNexGen = 5,
  kVendorCentaur = 6,
  kVendorRise = 7,
  kVendorTransmeta = 8,
  kVendorUnknown = 9,
};

struct CPUInfo {
  int32_t vendor = kVendorUnknown;
  char vendorId[13] = {};
  int32_t type = 0, family = 0, model = 0, stepping = 0;
  int32_t extendedModel = 0, extendedFamily = 0;
  bool hasTimeStampCounter = false;
  int32_t l2Size = 0;  // KB; -1 unknown
  bool multiprocessorCapable = false;
  std::optional<int32_t> measuredMHz;
  int32_t estimatedMHz = 0;
  std::string name;
};

// Identifies the processor: vendor, signature, features, frequency, L2 size
// and name.
CPUInfo DetermineCPUInfo(ICpuid& cpuid, ICpuClock& clock);

// The parts of the identification, for tests.
const char* CpuVendorText(int32_t vendor);
int32_t CpuVendorIndex(const char* vendorId);
bool IsExtendedLeafAvailable(ICpuid& cpuid, const CPUInfo& info, uint32_t leaf);
int32_t L2SizeFromDescriptors(ICpuid& cpuid, const CPUInfo& info);
std::string ComposeCpuName(const CPUInfo& info);
std::optional<int32_t> MeasureTscFrequency(ICpuClock& clock);
int32_t EstimateLoopFrequency(ICpuClock& clock, int32_t family);

}  // namespace trevlo
