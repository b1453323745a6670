// The words the structure dump prints for the codes, bit sets and language
// strings of SMBIOS structures. Each lookup gives a formatted fallback for a
// code it does not name; the bit-set lookups join the names of the set bits
// with ", ".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trevlo {

// System enclosure.
std::string EnclosureStateName(uint32_t code);  // bootup, power supply, thermal
std::string SecurityStatusName(uint32_t code);
// System information.
std::string WakeUpTypeName(uint32_t code);
// Processor.
std::string ProcessorTypeName(uint32_t code);
std::string ProcessorStatusName(uint32_t code);
std::string ProcessorUpgradeName(uint32_t code);
// Memory controller and memory module.
std::string ErrorDetectingMethodName(uint32_t code);
std::string ErrorCorrectingCapabilityName(uint32_t code);  // one value, not a bit set
std::string InterleaveName(uint32_t code);
std::string PowerOfTwoSizeName(uint32_t code);  // low 7 bits
std::string SpeedsNames(uint32_t bits);
std::string MemoryTypesNames(uint32_t bits);
std::string ModuleVoltageNames(uint32_t bits);
std::string BankConnectionsText(uint32_t code);
// Cache.
std::string CacheSizeName(uint32_t word);
std::string SramTypeNames(uint32_t bits);
std::string CacheErrorCorrectionName(uint32_t code);
std::string SystemCacheTypeName(uint32_t code);
std::string AssociativityName(uint32_t code);
// Port connector.
std::string ConnectorTypeName(uint32_t code);
std::string PortTypeName(uint32_t code);
// System slots.
std::string SlotTypeName(uint32_t code);
std::string SlotDataBusWidthName(uint32_t code);
std::string CurrentUsageName(uint32_t code);
std::string SlotLengthName(uint32_t code);
std::string SlotCharacteristics1Names(uint32_t bits);
// On-board devices.
std::string OnBoardDeviceTypeName(uint32_t code);  // low 7 bits
// Physical memory array, memory device, memory channel.
std::string MemoryArrayLocationName(uint32_t code);
std::string MemoryArrayUseName(uint32_t code);
std::string MemoryArrayErrorCorrectionName(uint32_t code);
std::string MemoryFormFactorName(uint32_t code);
std::string MemoryDeviceTypeName(uint32_t code);
std::string MemoryChannelTypeName(uint32_t code);

// The language and country of a BIOS language string, in its long form
// ("fr|CA|iso8859-1") or its abbreviated one ("frCA").
std::string LanguageName(std::string_view language);

}  // namespace trevlo
