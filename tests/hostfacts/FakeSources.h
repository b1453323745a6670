// Host facts sources with fixed answers.
#pragma once

#include "hostfacts/HostFactsSources.h"

namespace trevlo::test {

// A 1 MHz performance counter that moves 1000 counts per read; the
// time-stamp counter runs 2000 ticks per count (a 2 GHz processor).
class FakeClock final : public ICpuClock {
 public:
  std::optional<uint64_t> ReadTimestampCounter() override {
    if (tscFaults) return std::nullopt;
    return static_cast<uint64_t>(counter) * 2000;
  }
  bool QueryPerformanceFrequency(int64_t& countsPerSecond) override {
    countsPerSecond = frequency;
    return frequency != 0;
  }
  int64_t QueryPerformanceCounter() override {
    const int64_t now = counter;
    counter += step;
    return now;
  }
  void BitScanLoop(uint32_t times) override { loops = times; }

  int64_t frequency = 1000000;
  int64_t counter = 0;
  int64_t step = 1000;
  bool tscFaults = false;
  uint32_t loops = 0;
};

class FixedSystem final : public ISystemInformation {
 public:
  explicit FixedSystem(CSystemInformation info = {}) : m_info(info) {}
  CSystemInformation Get() override { return m_info; }

 private:
  CSystemInformation m_info;
};

class FixedMemory final : public IMemoryStatus {
 public:
  CMemoryStatus Get() override { return status; }
  CMemoryStatus status;
};

}  // namespace trevlo::test
