// The real SMBIOS dumps beside the project (../shared/fixtures/smbios/), each
// with dmidecode's text output for it. Tests that use them skip when
// the folder is absent.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace trevlo::test {

inline std::string SmbiosFixtures() { return TREVLO_SMBIOS_FIXTURES_DIR; }

inline bool HaveSmbiosFixtures() { return std::filesystem::is_directory(SmbiosFixtures()); }

// The names of every NAME.dump-bin, in name order.
inline std::vector<std::string> FixtureDumps() {
  std::vector<std::string> names;
  if (!HaveSmbiosFixtures()) return names;
  for (const auto& entry : std::filesystem::directory_iterator(SmbiosFixtures()))
    if (entry.path().extension() == ".dump-bin") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline std::string FixtureFile(const std::string& name, const char* extension) {
  return ReadBytes(SmbiosFixtures() + name + extension);
}

// One structure of dmidecode's text output: "Handle 0x0400, DMI type 4, 42
// bytes", its title, and its "\tName: value" lines (the first of each name).
struct CDecodedStructure {
  uint16_t handle = 0;
  int type = -1;
  int length = 0;
  std::string title;
  std::map<std::string, std::string> fields;

  bool Has(const std::string& name) const { return fields.count(name) > 0; }
  const std::string& Field(const std::string& name) const {
    static const std::string none;
    const auto found = fields.find(name);
    return found == fields.end() ? none : found->second;
  }
};

inline std::vector<CDecodedStructure> ParseDecoderText(const std::string& text) {
  std::vector<CDecodedStructure> structures;
  std::istringstream lines(text);
  std::string line;
  bool titled = false;
  while (std::getline(lines, line)) {
    unsigned handle = 0;
    int type = 0, length = 0;
    if (std::sscanf(line.c_str(), "Handle 0x%X, DMI type %d, %d bytes", &handle, &type, &length) == 3) {
      structures.push_back({static_cast<uint16_t>(handle), type, length, "", {}});
      titled = false;
    } else if (!structures.empty() && !titled && !line.empty() && line[0] != '\t') {
      structures.back().title = line;
      titled = true;
    } else if (!structures.empty() && line.size() > 1 && line[0] == '\t' && line[1] != '\t') {
      const size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      const std::string name = line.substr(1, colon - 1);
      const std::string value = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
      structures.back().fields.emplace(name, value);
    }
  }
  return structures;
}

}  // namespace trevlo::test
