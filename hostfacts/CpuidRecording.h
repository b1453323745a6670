// A recorded CPUID dump replayed as the processor: one line per execution,
// "LEAF SUBLEAF EAX EBX ECX EDX" in hexadecimal, "#" lines are comments.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hostfacts/HostFactsSources.h"

namespace trevlo {

class CCpuidRecording final : public ICpuid {
 public:
  // Null, with the reason, when the file cannot be read or a line is malformed.
  static std::unique_ptr<CCpuidRecording> Load(const std::string& path, std::string* error);
  static std::unique_ptr<CCpuidRecording> Parse(const std::string& text, std::string* error);

  // A leaf the recording lacks answers zeros. Repeated lines of one leaf
  // (leaf 2) answer in turn, the last one again after that. A recording
  // without leaf 0 stands for a processor without CPUID.
  bool Execute(uint32_t leaf, uint32_t subleaf, CpuidRegisters& out) override;

  // The processor's system information as the operating system would give
  // it: one processor, the family and model combined with their extensions.
  CSystemInformation SystemInformation() const;

 private:
  std::map<std::pair<uint32_t, uint32_t>, std::vector<CpuidRegisters>> m_answers;
  std::map<std::pair<uint32_t, uint32_t>, size_t> m_next;
};

}  // namespace trevlo
