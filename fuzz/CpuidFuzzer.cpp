// Identifies a processor from arbitrary CPUID answers: the input is read as a
// recording (the support tool's file format) when it parses, else as raw
// register values for the leaves the identification asks for. No answer may
// crash it or make it read outside the brand string or the descriptors.
#include <cstdint>
#include <cstring>
#include <string>

#include "hostfacts/CpuInfo.h"
#include "hostfacts/CpuidRecording.h"
#include "hostfacts/HostFactsSources.h"

namespace {

using namespace trevlo;

class RawCpuid final : public ICpuid {
 public:
  RawCpuid(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool Execute(uint32_t leaf, uint32_t, CpuidRegisters& out) override {
    // Each leaf takes the next 16 bytes of the input, wrapping around.
    if (m_size == 0) return false;
    uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) bytes[i] = m_data[(m_offset + i) % m_size];
    m_offset += 16;
    std::memcpy(&out, bytes, 16);
    if (leaf == 0x80000000u) out.eax |= 0x80000000u;  // let the extended leaves be reached
    return true;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_offset = 0;
};

class StillClock final : public ICpuClock {
 public:
  std::optional<uint64_t> ReadTimestampCounter() override { return m_ticks += 1000; }
  bool QueryPerformanceFrequency(int64_t& f) override {
    f = 1000000;
    return true;
  }
  int64_t QueryPerformanceCounter() override { return m_counter += 25000; }
  void BitScanLoop(uint32_t) override {}

 private:
  uint64_t m_ticks = 0;
  int64_t m_counter = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StillClock clock;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto recording = CCpuidRecording::Parse(text, nullptr)) {
    // A brand string has at most 48 bytes, the longest table name 61.
    if (DetermineCPUInfo(*recording, clock).name.size() > 64) __builtin_trap();
    (void)recording->SystemInformation();
  }
  RawCpuid raw(data, size);
  const CPUInfo info = DetermineCPUInfo(raw, clock);
  if (info.name.size() > 64) __builtin_trap();
  (void)CpuVendorText(info.vendor);
  return 0;
}
