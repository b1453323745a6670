// The fields of one line of the CSV store, without its line end.
#pragma once

#include <string>
#include <vector>

namespace trevlo::test {

inline std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t end; (end = line.find(';', start)) != std::string::npos; start = end + 1)
    fields.push_back(line.substr(start, end - start));
  fields.push_back(line.substr(start, line.find('\r', start) - start));
  return fields;
}

}  // namespace trevlo::test
