/*
 * Turns recorded text into CPUID answers and replays them. Load hands the whole file to Parse,
 * which appends each line's registers to the list of its leaf and subleaf; Execute walks each list
 * with its own position in m_next. Those positions are never reset, so an answer can depend on
 * earlier calls, while SystemInformation reads the first leaf 1 answer without moving anything.
 */
#include "hostfacts/CpuidRecording.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace trevlo {

std::unique_ptr<CCpuidRecording> CCpuidRecording::Load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), error);
}

std::unique_ptr<CCpuidRecording> CCpuidRecording::Parse(const std::string& text, std::string* error) {
  auto recording = std::make_unique<CCpuidRecording>();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream fields(line);
    uint32_t leaf = 0, subleaf = 0;
    CpuidRegisters r;
    // One std::hex holds for all six fields. A value too large for 32 bits fails like a missing
    // one, and text after the sixth field is ignored.
    fields >> std::hex >> leaf >> subleaf >> r.eax >> r.ebx >> r.ecx >> r.edx;
    if (fields.fail()) {
      if (error) *error = "line " + std::to_string(number) + ": expected six hexadecimal fields";
      return nullptr;
    }
    recording->m_answers[{leaf, subleaf}].push_back(r);
  }
  return recording;
}

bool CCpuidRecording::Execute(uint32_t leaf, uint32_t subleaf, CpuidRegisters& out) {
  if (!m_answers.count({0, 0})) return false;
  const auto it = m_answers.find({leaf, subleaf});
  if (it == m_answers.end()) {
    out = CpuidRegisters();
    return true;
  }
  size_t& next = m_next[{leaf, subleaf}];
  // With two recorded lines, successive calls get the first, the second, then the second again.
  out = it->second[next < it->second.size() ? next : it->second.size() - 1];
  ++next;
  return true;
}

CSystemInformation CCpuidRecording::SystemInformation() const {
  CSystemInformation info;
  info.numberOfProcessors = 1;
  info.pageSize = 4096;
  const auto it = m_answers.find({1, 0});
  if (it == m_answers.end()) return info;
  const uint32_t eax = it->second.front().eax;
  const uint32_t family = (eax >> 8) & 0xF, model = (eax >> 4) & 0xF, stepping = eax & 0xF;
  const uint32_t displayFamily = family == 0xF ? family + ((eax >> 20) & 0xFF) : family;
  // An EAX of 0x306C3 has model 12 and extended model 3, giving 12 + 48 = 60; with stepping 3 the
  // revision becomes 0x3C03.
  const uint32_t displayModel = (family == 6 || family == 0xF) ? model + (((eax >> 16) & 0xF) << 4) : model;
  info.processorLevel = static_cast<uint16_t>(displayFamily);
  info.processorRevision = static_cast<uint16_t>((displayModel << 8) | stepping);
  return info;
}

}  // namespace trevlo
