// Control and string numbers of the BIOS, hardware and operating system pages, as the layouts name them; used
// by the page code and by its tests. The pages' template numbers are in PropPage.h.
#pragma once

namespace trevlo::prop_page_collected_ids {

enum : int {
  kSystemManufacturer = 274,
  kSystemModel = 275,
  kBiosSerialNumber = 261,
  kMachineType = 262,
  kBiosManufacturer = 260,
  kBiosVersion = 263,
  kBiosDate = 256,

  kProcessorType = 211,
  kProcessorSpeed = 212,
  kProcessorCount = 213,
  kPhysicalMemory = 209,
  kPageFileSize = 210,

  kOsName = 206,
  kOsVersion = 207,
  kOsComment = 208,
};

// Strings of the language module the page shows.
enum : int {
  kStringBiosCaption = 1001,
  kStringFirmwareCaption = 1002,
  kStringBiosFirmwareCaption = 1003,
  kStringHardwareCaption = 1012,
  kStringOsCaption = 1015,
};

}  // namespace trevlo::prop_page_collected_ids
