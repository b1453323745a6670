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

template <typename Entry>
void RoundTrip(std::string_view line) {
  Entry first;
  if (!ParseLine(line, first)) return;
  std::string written = FormatLine("ID", first);
  written.pop_back();
  Entry second;
  if (!ParseLine(written, second)) std::abort();
  if (FormatLine("ID", second) != FormatLine("ID", first)) std::abort();
}

void RoundTripComputer(std::string_view line) {
  CComputer first;
  if (!ParseLine(line, first)) return;
  std::string written = FormatLine(first);
  written.pop_back();
  CComputer second;
  if (!ParseLine(written, second)) std::abort();
  if (FormatLine(second) != FormatLine(first)) std::abort();
}

void RoundTripAccessLog(std::string_view line) {
  CAccessLog first;
  if (!ParseLine(line, first)) return;
  std::string written = FormatLine(first);
  written.pop_back();
  CAccessLog second;
  if (!ParseLine(written, second) || FormatLine(second) != FormatLine(first)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RoundTripComputer(text);
  RoundTrip<CLogicalDrive>(text);
  RoundTrip<CAppResult>(text);
  RoundTrip<CGraphicAdapter>(text);
  RoundTrip<CPrinterEntry>(text);
  RoundTrip<CNetworkAdapter>(text);
  RoundTrip<CBiosData>(text);
  RoundTripAccessLog(text);
  (void)CsvToInt32(text);
  (void)CsvToUInt32(text);
  (void)ParseDate(text);
  return 0;
}
