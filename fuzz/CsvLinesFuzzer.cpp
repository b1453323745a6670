// Feeds arbitrary text to every CSV line parser. Besides not crashing, a line
// that parses must come back unchanged after one write-and-read cycle: what
// the store writes, it reads back as the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/DateTime.h"
#include "store/CsvLines.h"

namespace {

using namespace trevlo;

std::string Written(const CComputer& computer) { return FormatLine(computer); }
std::string Written(const CAccessLog& entry) { return FormatLine(entry); }
template <typename Entry>
std::string Written(const Entry& entry) {
  return FormatLine("ID", entry);
}

template <typename Entry>
void RoundTrip(std::string_view line) {
  Entry first;
  if (!ParseLine(line, first)) return;
  std::string written = Written(first);
  written.pop_back();
  Entry second;
  if (!ParseLine(written, second) || Written(second) != Written(first)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RoundTrip<CComputer>(text);
  RoundTrip<CLogicalDrive>(text);
  RoundTrip<CAppResult>(text);
  RoundTrip<CGraphicAdapter>(text);
  RoundTrip<CPrinterEntry>(text);
  RoundTrip<CNetworkAdapter>(text);
  RoundTrip<CBiosData>(text);
  RoundTrip<CAccessLog>(text);
  (void)CsvToInt32(text);
  (void)CsvToUInt32(text);
  (void)ParseDate(text);
  return 0;
}
