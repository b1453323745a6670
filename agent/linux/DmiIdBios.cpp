#include "DmiIdBios.h"

#include <charconv>
#include <filesystem>
#include <fstream>

namespace trevlo {

namespace {

constexpr const char* kFolder = "sys/class/dmi/id/";

}  // namespace

bool CLinuxDmiIdBios::Read(CBiosData& bios) {
  m_log.Printf("\tRetrieving BIOS informations from /%s...\n", kFolder);
  bios.Reset();
  const std::string folder = m_facts.Root() + kFolder;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    m_log.Printf("\tFailed because /%s cannot be read !\n", kFolder);
    return false;
  }
  // The first line of one file; "" when it is empty or cannot be read.
  const auto value = [&](const char* name) {
    std::ifstream in(folder + name);
    std::string text;
    if (!in || (!std::getline(in, text) && !in.eof())) {
      m_log.Printf("\t\tFailed to read </%s%s> !\n", kFolder, name);
      return std::string();
    }
    return ReplaceQuotes(text);
  };
  const auto orNotAvailable = [](std::string text) {
    return text.empty() ? std::string(kNotAvailable) : text;
  };

  bios.SystemManufacturer = orNotAvailable(value("sys_vendor"));
  const std::string product = value("product_name");
  bios.SystemModel = SystemModelText(product, value("product_version"));
  bios.SerialNumber = orNotAvailable(value("product_serial"));
  const std::string chassis = value("chassis_type");
  const char* last = chassis.data() + chassis.size();
  unsigned code = 0;
  const std::from_chars_result parsed = std::from_chars(chassis.data(), last, code);
  const bool number = !chassis.empty() && parsed.ec == std::errc() && parsed.ptr == last;
  bios.MachineType = number ? CDmiReader::ChassisTypeName(code) : kNotAvailable;
  bios.BIOSManufacturer = orNotAvailable(value("bios_vendor"));
  bios.BIOSVersion = orNotAvailable(value("bios_version"));
  bios.BIOSDate = orNotAvailable(value("bios_date"));
  m_log.Write("\tOK.\n");
  return true;
}

}  // namespace trevlo
