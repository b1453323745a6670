#include "CsvLines.h"

#include <limits>

#include "platform/TextUtil.h"

namespace trevlo {

namespace {

// Walks a line field by field.
class FieldCursor {
 public:
  explicit FieldCursor(std::string_view line) : m_rest(line) {}

  // The text before the next ";", consumed with it; false when none is left.
  bool Next(std::string_view& field) {
    const size_t pos = m_rest.find(';');
    if (pos == std::string_view::npos) return false;
    field = m_rest.substr(0, pos);
    m_rest.remove_prefix(pos + 1);
    return true;
  }
  bool Next(std::string& field) {
    std::string_view view;
    if (!Next(view)) return false;
    field.assign(view);
    return true;
  }
  bool Skip() {
    std::string_view ignored;
    return Next(ignored);
  }
  std::string_view Rest() const { return m_rest; }

 private:
  std::string_view m_rest;
};

int64_t ParseLenient(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  int64_t value = 0;
  constexpr int64_t kCap = int64_t{1} << 40;  // far beyond any 32-bit value
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    if (value < kCap) value = value * 10 + (field[i] - '0');
  }
  return negative ? -value : value;
}

std::string Cleaned(std::string_view value, bool last) {
  std::string field(value);
  for (char& c : field) {
    if (c == '\n' || c == '\r') c = ' ';
    else if (c == ';' && !last) c = ',';
  }
  return field;
}

// Shorter names for the formatters below.
std::string F(std::string_view value) { return Cleaned(value, false); }
std::string L(std::string_view value) { return Cleaned(value, true); }

}  // namespace

std::string CsvField(std::string_view value) { return F(value); }
std::string CsvLastField(std::string_view value) { return L(value); }

int32_t CsvToInt32(std::string_view field) {
  const int64_t value = ParseLenient(field);
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

uint32_t CsvToUInt32(std::string_view field) {
  const int64_t value = ParseLenient(field);
  constexpr int64_t kMax = std::numeric_limits<uint32_t>::max();
  if (value > kMax || value < -kMax) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(value);
}

std::string FormatLine(const CComputer& c) {
  return Format("%s;%s;%s;%s;%s;%s;%u;%ld;%ld;%s;%s;%s;%s;%u;%s\n", F(c.MachineID).c_str(),
                F(c.OSName).c_str(), F(c.OSVersion).c_str(), F(c.OSComment).c_str(), F(c.ProcessorType).c_str(),
                F(c.ProcessorSpeed).c_str(), c.NumberOfProcessor, static_cast<long>(c.PhysicalMemory),
                static_cast<long>(c.PageFileSize), F(c.IPAddress).c_str(), F(c.ExecutionTime).c_str(),
                F(c.LastCheckDate).c_str(), F(c.UserName).c_str(), c.Type, L(c.Description).c_str());
}

std::string FormatLine(const std::string& id, const CLogicalDrive& d) {
  return Format("%s;%s;%s;%ld;%ld;%s;%s;%ld\n", F(id).c_str(), F(d.DriveLetter).c_str(), F(d.Type).c_str(),
                static_cast<long>(d.TotalSize), static_cast<long>(d.FreeSpace), F(d.VolumName).c_str(),
                F(d.FileSystem).c_str(), static_cast<long>(d.NumberOfFiles));
}

std::string FormatLine(const std::string& id, const CAppResult& r) {
  return Format("%s;%ld;%s;%s;%lu;%s\n", F(id).c_str(), static_cast<long>(r.AppID), F(r.Filepath).c_str(),
                F(r.Filename).c_str(), static_cast<unsigned long>(r.Filesize), L(r.Fileversion).c_str());
}

std::string FormatLine(const std::string& id, const CGraphicAdapter& g) {
  return Format("%s;%s;%s;%s;%s\n", F(id).c_str(), F(g.AdapterDesc).c_str(), F(g.Chipset).c_str(),
                F(g.Memory).c_str(), L(g.Resolution).c_str());
}

std::string FormatLine(const std::string& id, const CPrinterEntry& p) {
  return Format("%s;%s;%s;%s\n", F(id).c_str(), F(p.PrinterDesc).c_str(), F(p.Driver).c_str(), L(p.Port).c_str());
}

std::string FormatLine(const std::string& id, const CNetworkAdapter& n) {
  return Format("%s;%s;%s;%s;%s;%s;%s;%s;%s\n", F(id).c_str(), F(n.Description).c_str(), F(n.Type).c_str(),
                F(n.TypeMIB).c_str(), F(n.Speed).c_str(), F(n.HWAddr).c_str(), F(n.Status).c_str(),
                F(n.IPAddr).c_str(), L(n.IPNetMask).c_str());
}

// The BIOS line puts serial, model, version and date first.
std::string FormatLine(const std::string& id, const CBiosData& b) {
  return Format("%s;%s;%s;%s;%s;%s;%s;%s\n", F(id).c_str(), F(b.SerialNumber).c_str(), F(b.SystemModel).c_str(),
                F(b.BIOSVersion).c_str(), F(b.BIOSDate).c_str(), F(b.SystemManufacturer).c_str(),
                F(b.BIOSManufacturer).c_str(), L(b.MachineType).c_str());
}

std::string FormatLine(const CAccessLog& a) {
  return Format("%s;%s;%s;%s\n", F(a.MachineID).c_str(), F(a.UserID).c_str(), F(a.LogonDate).c_str(),
                L(a.Process).c_str());
}

bool ParseLine(std::string_view line, CComputer& c) {
  FieldCursor f(line);
  std::string_view processors, memory, pageFile;
  if (!f.Skip() || !f.Next(c.OSName) || !f.Next(c.OSVersion) || !f.Next(c.OSComment) ||
      !f.Next(c.ProcessorType) || !f.Next(c.ProcessorSpeed) || !f.Next(processors) ||
      !f.Next(memory) || !f.Next(pageFile) || !f.Next(c.IPAddress) || !f.Next(c.ExecutionTime) ||
      !f.Next(c.LastCheckDate) || !f.Next(c.UserName))
    return false;
  c.NumberOfProcessor = CsvToUInt32(processors);
  c.PhysicalMemory = CsvToInt32(memory);
  c.PageFileSize = CsvToInt32(pageFile);
  std::string_view type;
  if (f.Next(type)) {
    c.Type = CsvToUInt32(type);
    c.Description.assign(f.Rest());
  } else {
    c.Type = 0;
  }
  return true;
}

bool ParseLine(std::string_view line, CLogicalDrive& d) {
  FieldCursor f(line);
  std::string_view total, free;
  if (!f.Skip() || !f.Next(d.DriveLetter) || !f.Next(d.Type) || !f.Next(total) || !f.Next(free) ||
      !f.Next(d.VolumName) || !f.Next(d.FileSystem))
    return false;
  d.TotalSize = CsvToInt32(total);
  d.FreeSpace = CsvToInt32(free);
  d.NumberOfFiles = CsvToInt32(f.Rest());
  return true;
}

bool ParseLine(std::string_view line, CAppResult& r) {
  FieldCursor f(line);
  std::string_view appID, size;
  if (!f.Skip() || !f.Next(appID) || !f.Next(r.Filepath) || !f.Next(r.Filename) || !f.Next(size))
    return false;
  r.AppID = CsvToInt32(appID);
  r.Filesize = CsvToUInt32(size);
  r.Fileversion.assign(f.Rest());
  return true;
}

bool ParseLine(std::string_view line, CGraphicAdapter& g) {
  FieldCursor f(line);
  if (!f.Skip() || !f.Next(g.AdapterDesc) || !f.Next(g.Chipset)) return false;
  if (!f.Next(g.Memory)) g.Memory.assign(f.Rest());
  else g.Resolution.assign(f.Rest());
  return true;
}

bool ParseLine(std::string_view line, CPrinterEntry& p) {
  FieldCursor f(line);
  if (!f.Skip() || !f.Next(p.PrinterDesc) || !f.Next(p.Driver)) return false;
  p.Port.assign(f.Rest());
  return true;
}

bool ParseLine(std::string_view line, CNetworkAdapter& n) {
  FieldCursor f(line);
  if (!f.Skip() || !f.Next(n.Description) || !f.Next(n.Type) || !f.Next(n.TypeMIB) ||
      !f.Next(n.Speed) || !f.Next(n.HWAddr) || !f.Next(n.Status) || !f.Next(n.IPAddr))
    return false;
  n.IPNetMask.assign(f.Rest());
  return true;
}

bool ParseLine(std::string_view line, CBiosData& b) {
  FieldCursor f(line);
  if (!f.Skip() || !f.Next(b.SerialNumber) || !f.Next(b.SystemModel) || !f.Next(b.BIOSVersion))
    return false;
  // Older writers stop early; what they leave out is not available.
  std::string* const tail[] = {&b.BIOSDate, &b.SystemManufacturer, &b.BIOSManufacturer};
  for (size_t i = 0; i < 3; ++i) {
    if (!f.Next(*tail[i])) {
      tail[i]->assign(f.Rest());
      for (size_t j = i + 1; j < 3; ++j) *tail[j] = kNotAvailable;
      b.MachineType = kNotAvailable;
      return true;
    }
  }
  b.MachineType.assign(f.Rest());
  return true;
}

bool ParseLine(std::string_view line, CAccessLog& a) {
  FieldCursor f(line);
  if (!f.Next(a.MachineID) || !f.Next(a.UserID) || !f.Next(a.LogonDate)) return false;
  a.Process.assign(f.Rest());
  return true;
}

}  // namespace trevlo
