/*
 * Fills the BIOS data from small text files holding one value each. Read gives up only when both
 * the kernel's folder and the boot-time copy are absent. From then on a value that cannot be had
 * costs no more than its own field, and the result stays true.
 */
#include "DmiIdBios.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "smbios/FirmwareCopy.h"

namespace trevlo {

bool CLinuxDmiIdBios::Read(CBiosData& bios) {
  m_log.Printf("\tRetrieving BIOS informations from /%s...\n", kKernelDmiIdFolder);
  bios.Reset();
  const std::string folder = m_facts.Root() + kKernelDmiIdFolder;
  std::error_code error;
  const bool kernel = std::filesystem::is_directory(folder, error);
  // The error codes are not looked at: a folder that cannot be examined counts as absent.
  const bool copy = std::filesystem::is_directory(m_facts.Root() + kFirmwareCopyFolder, error);
  if (!kernel && !copy) {
    m_log.Printf("\tFailed because /%s cannot be read !\n", kKernelDmiIdFolder);
    return false;
  }
  // The first line of one file, the kernel's, else the boot-time copy's
  // (some values are readable by root only); "" when it is empty or neither
  // can be read.
  const auto value = [&](const char* name) {
    std::ifstream in(folder + name);
    std::string text;
    // On an empty file getline fails but sets eof, so the value is taken as empty and the copy is
    // not asked.
    if (in && (std::getline(in, text) || in.eof())) return ReplaceQuotes(text);
    if (const std::optional<std::string> copied = ReadFirmwareCopyFile(m_facts.Root(), name)) {
      m_log.Printf("\t\tRead </%s%s> in place of </%s%s>.\n", kFirmwareCopyFolder, name, kKernelDmiIdFolder, name);
      return ReplaceQuotes(copied->substr(0, copied->find('\n')));
    }
    m_log.Printf("\t\tFailed to read </%s%s> !\n", kKernelDmiIdFolder, name);
    return std::string();
  };
  const auto orNotAvailable = [](std::string text) {
    return text.empty() ? std::string(kNotAvailable) : text;
  };

  bios.SystemManufacturer = orNotAvailable(value("sys_vendor"));
  const std::string product = value("product_name");
  // Both texts go in as read, empty ones included, without being turned into "N/A" first.
  bios.SystemModel = SystemModelText(product, value("product_version"));
  bios.SerialNumber = orNotAvailable(value("product_serial"));
  const std::string chassis = value("chassis_type");
  const char* last = chassis.data() + chassis.size();
  unsigned code = 0;
  const std::from_chars_result parsed = std::from_chars(chassis.data(), last, code);
  // The whole text must be a decimal number: "10" passes, while "0x0A" stops at the x and gives
  // "N/A".
  const bool number = !chassis.empty() && parsed.ec == std::errc() && parsed.ptr == last;
  bios.MachineType = number ? CDmiReader::ChassisTypeName(code) : kNotAvailable;
  bios.BIOSManufacturer = orNotAvailable(value("bios_vendor"));
  bios.BIOSVersion = orNotAvailable(value("bios_version"));
  bios.BIOSDate = orNotAvailable(value("bios_date"));
  m_log.Write("\tOK.\n");
  return true;
}

}  // namespace trevlo
