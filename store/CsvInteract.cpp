#include "CsvInteract.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <optional>
#include <thread>
#include <unordered_set>

#include <sys/stat.h>

#include "platform/DateTime.h"
#include "platform/FileName.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "store/CsvLines.h"
#include "store/LoggingFailures.h"

namespace trevlo {

namespace {

// Runs a store operation, turning what the file layer throws into its
// failure line and a false result.
template <typename Body, typename Result = std::invoke_result_t<Body&>>
Result LoggingFailures(IDebugLog& log, Body&& body, Result failed = Result(), const char* tail = "") {
  return LoggingFailures<CFileException>(log, "CSV", body, failed, tail);
}

// How long a writer waits for a file that another process holds under the
// store's lock: the import tool holds a device's files for the moment it
// reads them or takes its access log aside, as the database engine holds its
// lock for a commit.
constexpr auto kLockWait = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(10);

// Opens a file of the tree. A file that is not there (or cannot be opened
// for any other reason) gives false; one that another process still holds
// locked after the wait is a file error, a sharing violation, which the
// caller reports as such. A file the tree's rules refuse (a link, a pipe, a
// folder that is a link) is named in the log with why.
template <typename File>
bool OpenUnlessLocked(IDebugLog& log, File& file, const CTreePath& path) {
  const auto giveUp = std::chrono::steady_clock::now() + kLockWait;
  for (;;) {
    CFileException error;
    if (file.Open(path, &error)) return true;
    if (error.m_cause != CFileException::sharingViolation) {
      if (IsRefusal(error)) log.Printf("Refused <%s>\n", error.what());
      return false;
    }
    if (std::chrono::steady_clock::now() >= giveUp) throw error;
    std::this_thread::sleep_for(kLockRetry);
  }
}

// Reads a file of the tree line by line. The settings, the catalog and the
// records may all come from Windows: the first line loses a byte order mark,
// and a line that is not UTF-8 is read as Windows-1252. A last line without
// its line end is a write cut short and is skipped, except in the settings
// files, which people edit.
class CTreeFileReader {
 public:
  using Unended = CTextFileReader::UnendedLastLine;
  // log, when given, gets a line for a file the tree's rules refuse.
  explicit CTreeFileReader(IDebugLog* log = nullptr) : m_log(log) {}
  bool Open(const CTreePath& path, CFileException* error = nullptr, Unended unended = Unended::Skip) {
    CFileException local;
    CFileException& failure = error ? *error : local;
    m_unended = unended;
    if (m_file.Open(path, &failure, unended)) return true;
    if (failure.m_cause == CFileException::sharingViolation) throw failure;
    if (m_log && IsRefusal(failure)) m_log->Printf("Refused <%s>\n", failure.what());
    return false;
  }
  bool ReadLine(std::string& line) {
    // A file saved as UTF-16 (with its byte order mark, as Windows editors
    // save a settings file) is decoded whole and its lines served from that.
    if (m_first && Utf16ByteOrderOf(m_file.Peek(2)) != Utf16ByteOrder::None)
      m_utf16 = Utf16FileToUtf8(m_file.ReadRest(kMaxUtf16File));
    if (m_utf16) return NextUtf16Line(line);
    if (!m_file.ReadString(line)) return false;
    if (m_first) StripUtf8ByteOrderMark(line);
    m_first = false;
    if (!IsValidUtf8(line)) line = Windows1252ToUtf8(line);
    return true;
  }

 private:
  IDebugLog* m_log;
  // The largest UTF-16 file read, which bounds its lines too: far beyond any
  // settings file or catalog.
  static constexpr size_t kMaxUtf16File = 64u << 20;

  bool NextUtf16Line(std::string& line) {
    m_first = false;
    const std::string& text = *m_utf16;
    if (m_utf16Pos >= text.size()) return false;
    size_t end = text.find('\n', m_utf16Pos);
    const bool ended = end != std::string::npos;
    if (!ended && m_unended == Unended::Skip) return false;
    if (!ended) end = text.size();
    const size_t next = ended ? end + 1 : end;
    if (ended && end > m_utf16Pos && text[end - 1] == '\r') --end;
    line.assign(text, m_utf16Pos, end - m_utf16Pos);
    m_utf16Pos = next;
    return true;
  }

  CTextFileReader m_file;
  bool m_first = true;
  Unended m_unended = Unended::Skip;
  std::optional<std::string> m_utf16;
  size_t m_utf16Pos = 0;
};

}  // namespace

bool CCsvInteract::Open(const std::string& folder) {
  m_folder = folder;
  return true;
}

namespace {

bool IsRegularFile(const CTreePath& path) {
  const auto info = StatTreeEntry(path);
  return info && S_ISREG(info->st_mode);
}

// Of two spellings of one name, the first in byte order, whatever order the
// folder lists them in.
void KeepFirst(std::map<std::string, std::string>& spellings, const std::string& key, const std::string& spelling) {
  const auto [at, added] = spellings.emplace(key, spelling);
  if (!added && spelling < at->second) at->second = spelling;
}

}  // namespace

std::string CsvDeviceOfFileName(std::string_view fileName) {
  if (fileName.size() <= 4 || !EqualsNoCase(fileName.substr(fileName.size() - 4), ".csv")) return std::string();
  const std::string_view name = fileName.substr(0, fileName.size() - 4);
  return IsValidUtf8(name) ? std::string(name) : Windows1252ToUtf8(name);
}

std::vector<std::string> CsvFilesIn(const CTreePath& folder, std::vector<CFileException>* refused) {
  CFolderListing listing = ListTreeFolder(folder);
  const size_t folderLength = folder.Full().size();
  for (CFileException& error : listing.refused) {
    // A missing folder is an empty one; the folder refused, or an entry
    // that would be a device's file, is reported.
    const std::string& path = error.m_strFileName;
    if (error.m_lOsError == ENOENT || !refused) continue;
    if (path.size() <= folderLength || !CsvDeviceOfFileName(std::string_view(path).substr(folderLength)).empty())
      refused->push_back(std::move(error));
  }
  return std::move(listing.files);
}

CTreePath CCsvInteract::WrittenFilePath(const char* folder, const std::string& machineID) const {
  return CTreePath(m_folder, folder + CsvDeviceFileName(machineID));
}

CTreePath CCsvInteract::ComputerFilePath(const char* folder, const std::string& machineID) const {
  const CTreePath exact = WrittenFilePath(folder, machineID);
  if (IsRegularFile(exact)) return exact;
  auto spellings = m_spellings.find(folder);
  if (spellings == m_spellings.end()) {
    spellings = m_spellings.emplace(folder, std::map<std::string, std::string>()).first;
    std::vector<CFileException> refused;
    const auto files = CsvFilesIn(CTreePath(m_folder, folder), &refused);
    for (const CFileException& error : refused) m_log.Printf("Refused <%s>\n", error.what());
    for (const std::string& name : files) {
      const std::string device = CsvDeviceOfFileName(name);
      if (!device.empty()) KeepFirst(spellings->second, ToLowerAscii(device), name);
    }
  }
  const auto file = spellings->second.find(ToLowerAscii(machineID));
  return file == spellings->second.end() ? exact : CTreePath(m_folder, folder + file->second);
}

// A name that could reach outside its folder never becomes a path.
bool CCsvInteract::RefuseMachineID(const std::string& machineID) {
  if (IsPlainFileName(machineID)) return false;
  m_log.Printf("Failed because computer name <%s> cannot be used as a CSV file name !\n",
               machineID.c_str());
  return true;
}

// ------------------------------------------------------------ settings and catalog

bool CCsvInteract::LoadSettings() {
  m_log.Write("Loading Trevlo Inventory Settings from CSV Database...");
  return LoggingFailures(m_log, [&] {
    CTreeFileReader file(&m_log);
    if (!file.Open(CTreePath(m_folder, kConfigCsv), nullptr, CTreeFileReader::Unended::Take)) return false;
    std::string line;
    while (file.ReadLine(line)) {
      const size_t first = line.find(';');
      const size_t second = first == std::string::npos ? first : line.find(';', first + 1);
      if (second == std::string::npos) return false;
      ApplySettingRow(std::string_view(line).substr(0, first),
                      CsvToInt32(std::string_view(line).substr(first + 1, second - first - 1)),
                      line.substr(second + 1));
    }
    m_log.Write("OK.\n");
    return true;
  });
}

bool CCsvInteract::LoadApplications(CApplicationList& list) {
  m_log.Write("Loading Trevlo Inventory Softwares Settings from CSV Database...");
  return LoggingFailures(m_log, [&] {
    CTreeFileReader file(&m_log);
    if (!file.Open(CTreePath(m_folder, kAppsCsv), nullptr, CTreeFileReader::Unended::Take)) return false;
    std::string line;
    while (file.ReadLine(line)) {
      std::string_view rest(line);
      std::string_view fields[4];
      for (std::string_view& field : fields) {
        const size_t pos = rest.find(';');
        if (pos == std::string_view::npos) return false;
        field = rest.substr(0, pos);
        rest.remove_prefix(pos + 1);
      }
      CApplication row;
      row.AppID = CsvToInt32(fields[0]);
      row.Name.assign(fields[1]);
      row.Version.assign(fields[2]);
      row.Filename.assign(fields[3]);
      row.Filesize = CsvToInt32(rest);
      ApplyCatalogRow(list, std::move(row));
    }
    m_log.Write("OK.\n");
    return true;
  });
}

namespace {

// The Hardware line's fields, and the one of them that is the last check
// date, which an agent reads before it runs an inventory.
constexpr int kHardwareFields = 15;
constexpr int kLastCheckDateField = 12;

}  // namespace

Date CCsvInteract::GetLastInventoryDate(const std::string& machineID) {
  m_log.Write("\tLoading Last Inventory Date from CSV Database...");
  if (RefuseMachineID(machineID)) return kNeverDate;
  return LoggingFailures(
      m_log,
      [&] {
        CTreeFileReader file(&m_log);
        if (!file.Open(ComputerFilePath(csv_folder::kHardware, machineID))) {
          m_log.Write(
              "Failed because CSV file for Computer does not exist ! Using 1900-1-1 as Last Inventory Date.\n");
          return kNeverDate;
        }
        std::string line;
        file.ReadLine(line);
        std::string_view rest(line), field;
        for (int i = 0; i < kLastCheckDateField; ++i) {
          const size_t pos = rest.find(';');
          if (pos == std::string_view::npos) break;
          field = rest.substr(0, pos);
          rest.remove_prefix(pos + 1);
        }
        const std::optional<Date> date = ParseDate(field);
        if (!date) {
          m_log.Write("Failed because bad date format ! Using 1900-1-1 as Last Inventory Date.\n");
          return kNeverDate;
        }
        m_log.Write("OK.\n");
        return *date;
      },
      kNeverDate, " Using 1900-1-1 as Last Inventory Date.");
}

// ------------------------------------------------------------ writers

namespace {

template <typename Entry>
std::string Lines(const std::string& machineID, const std::vector<Entry>& list) {
  std::string text;
  for (const Entry& entry : list) text += FormatLine(machineID, entry);
  return text;
}

}  // namespace

bool CCsvInteract::WriteFile(const char* folder, const std::string& machineID, const std::string& text) {
  CTextFileWriter file;
  if (!OpenUnlessLocked(m_log, file, WrittenFilePath(folder, machineID))) return false;
  file.WriteString(text);
  file.Commit();
  return true;
}

bool CCsvInteract::UpdateComputer(const CComputer& computer) {
  m_log.Write("Updating Computer properties to CSV database...\n");
  const std::string& id = computer.MachineID;
  if (RefuseMachineID(id)) {
    m_log.Write("Computer properties update to CSV database canceled !\n");
    return false;
  }
  return LoggingFailures(m_log, [&] {
    const struct {
      const char* log;
      const char* folder;
      std::string text;
    } files[] = {
        {"\tUpdate Hardware informations to CSV database...", csv_folder::kHardware, FormatLine(computer)},
        {"\tUpdating Logical Drives informations to CSV database...", csv_folder::kLogicalDrives,
         Lines(id, computer.LogicalDrives)},
        {"\tUpdating Graphic Adapter(s) informations to CSV database...", csv_folder::kGraphics,
         Lines(id, computer.Graphics)},
        {"\tUpdating Printer(s) informations to CSV database...", csv_folder::kPrinters,
         Lines(id, computer.Printers)},
        {"\tUpdating Network Adapter(s) informations to CSV database...", csv_folder::kNetwork,
         Lines(id, computer.Network)},
        {"\tUpdating detected Application(s) to CSV database...", csv_folder::kResults,
         Lines(id, computer.Results)},
        {"\tUpdating BIOS informations to CSV database...", csv_folder::kBios, FormatLine(id, computer.BIOS)},
    };
    // The LogicalDrives file lists the computer for the import tool, which
    // reads a computer under this file's lock. It is held under its writer's
    // lock from before the first file to the last and replaced last, so the
    // import tool never reads or removes a computer that is half written
    // (never a new Hardware file with the old lists), and sees every update
    // as a new listing file. Whatever keeps it from being opened ends the
    // update at its own turn, after the Hardware file, as it always did.
    CTextFileWriter listing;
    bool listingOpen = false;
    std::optional<CFileException> listingHeld;
    try {
      listingOpen = OpenUnlessLocked(m_log, listing, WrittenFilePath(csv_folder::kLogicalDrives, id));
    } catch (const CFileException& held) {
      listingHeld = held;
    }
    for (const auto& file : files) {
      m_log.Write(file.log);
      // A file that cannot be opened, and one that cannot be written (a full
      // disk, a file another process holds), both end the update.
      bool written = false;
      try {
        if (file.folder != csv_folder::kLogicalDrives) {
          written = WriteFile(file.folder, id, file.text);
        } else {
          if (listingHeld) throw *listingHeld;
          written = listingOpen && (listing.WriteString(file.text), true);
        }
      } catch (const CFileException&) {
        m_log.Write("Failed because CSV Exception !\n");
      }
      if (!written) {
        m_log.Write("Computer properties update to CSV database canceled !\n");
        return false;
      }
      m_log.Write("OK.\n");
    }
    try {
      listing.Commit();
    } catch (const CFileException&) {
      m_log.Write("Failed because CSV Exception !\nComputer properties update to CSV database canceled !\n");
      return false;
    }
    m_log.Write("Computer properties successfully updated to CSV database.\n");
    return true;
  });
}

bool CCsvInteract::ForceInventory(const std::string& machineID) {
  if (RefuseMachineID(machineID)) return false;
  std::string line = CsvField(machineID);
  for (int field = 2; field <= kHardwareFields; ++field) {
    line += ';';
    if (field == kLastCheckDateField) line += FormatDate(kNeverDate);
  }
  line += '\n';
  return LoggingFailures(m_log, [&] { return WriteFile(csv_folder::kHardware, machineID, line); });
}

bool CCsvInteract::AddAccessLog(const CAccessLog& entry) {
  if (RefuseMachineID(entry.MachineID)) return false;
  return LoggingFailures(m_log, [&] {
    CTextFileAppender file;
    if (!OpenUnlessLocked(m_log, file, WrittenFilePath(csv_folder::kAccessLogs, entry.MachineID))) return false;
    file.WriteString(FormatLine(entry));
    file.Close();
    m_log.Write("OK.\n");
    return true;
  });
}

// ------------------------------------------------------------ record readers

namespace {

// Reads a record file line by line; a line that onLine refuses stops the
// read as badly formed. What the file layer throws becomes the failure line
// and the reports a record reader owes the user, and sets failed.
template <typename OnLine, typename OnMissing>
bool ReadRecordFile(IDebugLog& log, IErrorReporter& reporter, const CTreePath& path, OnLine onLine,
                    OnMissing onMissing, bool* failed = nullptr,
                    CTreeFileReader::Unended unended = CTreeFileReader::Unended::Skip) {
  if (failed) *failed = true;
  try {
    CTreeFileReader file;
    CFileException openError;
    if (!file.Open(path, &openError, unended)) {
      // A file that is there but cannot be read (a writer holds it) is an
      // error, never an empty list.
      if (openError.m_cause != CFileException::fileNotFound) throw openError;
      if (failed) *failed = false;
      onMissing();
      log.Write("Failed because file does not exist !\n");
      return false;
    }
    std::string line;
    while (file.ReadLine(line)) {
      if (!onLine(line)) {
        if (failed) *failed = false;
        log.Write("Failed because bad CSV format !\n");
        return false;
      }
    }
    if (failed) *failed = false;
    log.Write("OK.\n");
    return true;
  } catch (const CFileException& error) {
    log.Write("Failed because CSV Exception !\n");
    if (IsRefusal(error)) log.Printf("Refused <%s>\n", error.what());
    reporter.ReportFileException(error);
  } catch (const std::exception& error) {
    log.Write("Failed because Unknown Exception !\n");
    reporter.ReportException(error.what());
  } catch (...) {
    log.Write("Failed because Unknown Exception !\n");
    reporter.ReportException(std::string());
  }
  return false;
}

void Nothing() {}

}  // namespace

bool CCsvInteract::ReadBiosFile(const CTreePath& path, CBiosData& bios, bool* failed) {
  m_log.Printf("\tReading BIOS informations from CSV file <%s>...", path.Full().c_str());
  // A BIOS file is one line, often written by the ROM probe or by hand
  // without a line end: its line counts.
  return ReadRecordFile(
      m_log, m_reporter, path, [&](const std::string& line) { return ParseLine(line, bios); },
      [&] { bios.Reset(); }, failed, CTreeFileReader::Unended::Take);
}

bool CCsvInteract::ReadHardware(CComputer& computer) {
  const CTreePath path = ComputerFilePath(csv_folder::kHardware, computer.MachineID);
  m_log.Printf("\tReading Hardware informations from CSV file <%s>...", path.Full().c_str());
  return ReadRecordFile(
      m_log, m_reporter, path, [&](const std::string& line) { return ParseLine(line, computer); }, Nothing);
}

// List files skip the lines they cannot read. A missing list that is not
// required is an empty list; a list that is there but cannot be read fails.
template <typename Entry>
bool CCsvInteract::ReadList(const char* what, const char* folder, const std::string& machineID,
                            std::vector<Entry>& list, bool required) {
  const CTreePath path = ComputerFilePath(folder, machineID);
  m_log.Printf("\tReading %s informations from CSV file <%s>...", what, path.Full().c_str());
  bool failed = false;
  const bool read = ReadRecordFile(
      m_log, m_reporter, path,
      [&](const std::string& line) {
        Entry entry;
        if (ParseLine(line, entry)) list.push_back(std::move(entry));
        return true;
      },
      Nothing, &failed);
  return read || (!required && !failed);
}

bool CCsvInteract::ReadComputer(CComputer& computer) {
  m_log.Write("Loading Computer properties from CSV database...\n");
  const std::string& id = computer.MachineID;
  if (RefuseMachineID(id)) {
    m_log.Write("Computer properties load from CSV database canceled !\n");
    return false;
  }
  // Every file that is there must be read whole: a list taken as empty
  // because a writer held it would replace a whole one in the database.
  bool biosFailed = false;
  const bool ok = ReadHardware(computer) &&
                  ReadList("Logical Drive(s)", csv_folder::kLogicalDrives, id, computer.LogicalDrives, true) &&
                  ReadList("Graphic Adapter(s)", csv_folder::kGraphics, id, computer.Graphics, false) &&
                  ReadList("Printer(s)", csv_folder::kPrinters, id, computer.Printers, false) &&
                  ReadList("Network Adapter(s)", csv_folder::kNetwork, id, computer.Network, false) &&
                  ReadList("detected Application(s)", csv_folder::kResults, id, computer.Results, false) &&
                  (ReadBiosFile(ComputerFilePath(csv_folder::kBios, id), computer.BIOS, &biosFailed) ||
                   !biosFailed);
  if (!ok) {
    m_log.Write("Computer properties load from CSV database canceled !\n");
    return false;
  }
  m_log.Write("Computer properties successfully loaded from CSV database.\n");
  return true;
}

// The Hardware file stays: it carries the last check date for agents.
void CCsvInteract::DeleteComputerFiles(const std::string& machineID) {
  if (!IsPlainFileName(machineID)) return;
  for (const char* folder : csv_folder::kImported) {
    if (!RemoveFile(ComputerFilePath(folder, machineID))) break;
  }
}

void CCsvInteract::DeleteDeviceFiles(const std::string& machineID) {
  if (!IsPlainFileName(machineID)) return;
  for (const char* folder : csv_folder::kInventory)
    if (!RemoveFile(WrittenFilePath(folder, machineID))) break;
}

bool CCsvInteract::LoadComputer(CComputer& computer) {
  if (!ReadComputer(computer)) return false;
  DeleteComputerFiles(computer.MachineID);
  return true;
}

std::vector<std::string> CsvDevicesIn(const std::string& root, std::vector<CFileException>* refused) {
  std::map<std::string, std::string> devices;  // by the name in lower case
  const auto files = CsvFilesIn(CTreePath(root, csv_folder::kListing), refused);
  for (const std::string& name : files) {
    const std::string device = CsvDeviceOfFileName(name);
    if (!device.empty()) KeepFirst(devices, ToLowerAscii(device), device);
  }
  std::vector<std::string> names;  // the lower-case order is the order with letter case ignored
  for (auto& [key, device] : devices) names.push_back(std::move(device));
  return names;
}

std::vector<CCsvDevice> CsvImportDevicesIn(const std::string& root, std::vector<CFileException>* refused) {
  std::vector<CCsvDevice> devices;
  std::unordered_set<std::string> listed;
  // One device, one identity: names that differ only in letter case are one.
  for (std::string& name : CsvDevicesIn(root, refused)) {
    listed.insert(ToLowerAscii(name));
    devices.push_back({std::move(name), true});
  }
  for (const std::string& file : CsvFilesIn(CTreePath(root, csv_folder::kAccessLogs), refused)) {
    const std::string name = CsvDeviceOfFileName(file);
    if (name.empty()) continue;
    if (listed.insert(ToLowerAscii(name)).second) devices.push_back({name, false});
  }
  std::sort(devices.begin(), devices.end(),
            [](const CCsvDevice& a, const CCsvDevice& b) { return CompareNoCase(a.name, b.name) < 0; });
  return devices;
}

}  // namespace trevlo
