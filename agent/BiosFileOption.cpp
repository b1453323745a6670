/*
 * Finds the path in the -bios option and loads the BIOS block from that file. ReadBiosFile asks
 * BiosFileOptionPath for the path and leaves the computer untouched when it is empty. Otherwise it
 * overwrites the block, reads the file through CCsvInteract, adjusts the computer's kind and
 * removes the file last, so a file that failed to read is still there afterwards.
 */
#include "BiosFileOption.h"

#include "platform/FileName.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "store/CsvInteract.h"

namespace trevlo {

std::string BiosFileOptionPath(const std::string& arguments, const std::string& folder,
                               const std::string& machineID) {
  // Options are found in the lower-cased text; the path is taken from the
  // text as given, at the same place, so that it names the file exactly.
  const std::string lower = ToLowerAscii(arguments);
  size_t at = lower.find("-bios");
  if (at == std::string::npos) at = lower.find("/bios");
  if (at == std::string::npos) return std::string();
  const std::string text = arguments.substr(at);
  const size_t equals = text.find('=');
  if (equals == std::string::npos)
    return IsPlainFileName(machineID) ? folder + csv_folder::kBios + CsvDeviceFileName(machineID) : std::string();

  std::string value = text.substr(equals + 1);
  std::string path;
  if (!value.empty() && value[0] == '"') {
    const size_t close = value.find('"', 1);
    if (close == std::string::npos) return std::string();
    // The closing quote's position is one more than the path's length: for "a b" in quotes, close
    // is 4 and three characters are taken.
    path = value.substr(1, close - 1);
  } else {
    const size_t blank = value.find(' ');
    path = (blank == std::string::npos || blank == 0) ? value : value.substr(0, blank);
  }
  while (!path.empty() && path.back() == ' ') path.pop_back();
  return path;
}

void ReadBiosFile(const std::string& arguments, const std::string& folder, CComputer& computer,
                  IDebugLog& log, IErrorReporter& reporter) {
  const std::string path = BiosFileOptionPath(arguments, folder, computer.MachineID);
  if (path.empty()) return;
  CBiosData& bios = computer.BIOS;
  // Clears what an earlier probe stored, so old values cannot mix with the file's.
  bios.Set(kNotAvailable, kNotAvailable, kNotAvailable, kNotAvailable, kNotAvailable, kNotAvailable,
           kNotAvailable);
  CCsvInteract reader(log, reporter);
  reader.Open(folder);
  if (!reader.ReadBiosFile(path, bios)) return;
  for (const char* portable : {"Portable", "LapTop", "Notebook", "SubNotebook"})
    if (EqualsNoCase(bios.MachineType, portable)) computer.SetType(PortableKindOf(computer.Type));
  RemoveFile(path);
}

}  // namespace trevlo
