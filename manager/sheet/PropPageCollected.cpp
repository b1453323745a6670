/*
 * Shows and stores the BIOS, hardware and operating system values of a device. Each page follows
 * the same cycle: OnInitDialog copies the record into the controls, locks them where editing is
 * not allowed and only then watches them for changes, while SaveToRecord copies all of them back
 * into the CComputer in memory. Writing that record to the database is left to the code that ran
 * the sheet.
 */
#include "manager/sheet/PropPageCollected.h"

#include <initializer_list>

#include "manager/sheet/PropPageCollectedIds.h"
#include "manager/sheet/PropSheet.h"
#include "store/Computer.h"

namespace trevlo {
namespace {

using namespace prop_page_collected_ids;
// Whole numbers of the page: processors and megabytes.
constexpr int kNumberDigits = 9;

// A size in MB: empty when not known (-1).
std::string SizeText(int32_t megabytes) { return megabytes == -1 ? std::string() : std::to_string(megabytes); }

}  // namespace

// ------------------------------------------------------------ BIOS/firmware

CComputerBIOSPropPage::CComputerBIOSPropPage(const CManagerContext& context)
    : CComputerPropPage(context, kDlgPageBios) {}

// The sheet's caller tests the mask of modified pages for single bits, so a page must not share
// its bit with another.
unsigned CComputerBIOSPropPage::ModifiedBit() const { return kPageBios; }

void CComputerBIOSPropPage::OnInitDialog() {
  // Computers have a BIOS, network devices a firmware.
  const uint32_t kind = m_device->Type;
  // Kinds up to 10 get the BIOS caption, 11 to 16 the firmware caption, and 17 and above the
  // combined one.
  SetGroupCaption(kind <= 10 ? kStringBiosCaption : kind <= 16 ? kStringFirmwareCaption : kStringBiosFirmwareCaption);
  const CBiosData& bios = m_device->BIOS;
  SetText(kSystemManufacturer, bios.SystemManufacturer);
  SetText(kSystemModel, bios.SystemModel);
  SetText(kBiosSerialNumber, bios.SerialNumber);
  SetText(kMachineType, bios.MachineType);
  SetText(kBiosManufacturer, bios.BIOSManufacturer);
  SetText(kBiosVersion, bios.BIOSVersion);
  SetText(kBiosDate, bios.BIOSDate);
  const std::initializer_list<int> fields = {kSystemManufacturer, kSystemModel, kBiosSerialNumber, kMachineType,
                       kBiosManufacturer,   kBiosVersion, kBiosDate};
  SetReadOnly(fields, ViewOnly() || AgentKind());
  WatchChanges(fields);
}

// Set takes seven texts in a fixed order, the same as in OnInitDialog. Swapping two of them would
// still compile and would store the values in the wrong fields.
bool CComputerBIOSPropPage::SaveToRecord() {
  m_device->BIOS.Set(Text(kSystemManufacturer), Text(kSystemModel), Text(kBiosSerialNumber), Text(kMachineType),
                     Text(kBiosManufacturer), Text(kBiosVersion), Text(kBiosDate));
  ClearEditsModified();
  return true;
}

// ------------------------------------------------------------ processors and memory

CComputerHardwarePropPage::CComputerHardwarePropPage(const CManagerContext& context)
    : CComputerPropPage(context, kDlgPageHardware) {}

unsigned CComputerHardwarePropPage::ModifiedBit() const { return kPageHardware; }

void CComputerHardwarePropPage::OnInitDialog() {
  SetGroupCaption(kStringHardwareCaption);
  const CComputer& device = *m_device;
  // Nine digits allow at most 999999999, which fits a signed 32-bit integer (at most 2147483647),
  // so the casts in SaveToRecord lose nothing that was typed here.
  AcceptDigits({kProcessorCount, kPhysicalMemory, kPageFileSize}, kNumberDigits);
  SetText(kProcessorType, device.ProcessorType);
  SetText(kProcessorSpeed, device.ProcessorSpeed);
  // The count is shown even when it is 0, unlike the two sizes below, which have a value for not
  // known.
  SetText(kProcessorCount, std::to_string(device.NumberOfProcessor));
  SetText(kPhysicalMemory, SizeText(device.PhysicalMemory));
  SetText(kPageFileSize, SizeText(device.PageFileSize));
  const std::initializer_list<int> fields = {kProcessorType, kProcessorSpeed, kProcessorCount, kPhysicalMemory, kPageFileSize};
  SetReadOnly(fields, ViewOnly() || AgentKind());
  WatchChanges(fields);
}

bool CComputerHardwarePropPage::SaveToRecord() {
  CComputer& device = *m_device;
  device.ProcessorType = Text(kProcessorType);
  device.ProcessorSpeed = Text(kProcessorSpeed);
  device.NumberOfProcessor = static_cast<uint32_t>(Number(kProcessorCount, 0));
  // The fallback of -1 mirrors SizeText: a size not known is shown as an empty field and read back
  // as -1, while a typed 0 stays 0. An empty processor count becomes 0 instead.
  device.PhysicalMemory = static_cast<int32_t>(Number(kPhysicalMemory, -1));
  device.PageFileSize = static_cast<int32_t>(Number(kPageFileSize, -1));
  ClearEditsModified();
  return true;
}

// ------------------------------------------------------------ operating system

CComputerOSPropPage::CComputerOSPropPage(const CManagerContext& context) : CComputerPropPage(context, kDlgPageOs) {}

unsigned CComputerOSPropPage::ModifiedBit() const { return kPageOs; }

// The three fields are free text, with neither a length limit nor a digit check.
void CComputerOSPropPage::OnInitDialog() {
  SetGroupCaption(kStringOsCaption);
  SetText(kOsName, m_device->OSName);
  SetText(kOsVersion, m_device->OSVersion);
  SetText(kOsComment, m_device->OSComment);
  const std::initializer_list<int> fields = {kOsName, kOsVersion, kOsComment};
  SetReadOnly(fields, ViewOnly() || AgentKind());
  WatchChanges(fields);
}

// Nothing is checked here, so saving never keeps the page shown. The edits' own flags are cleared
// last, when all three texts are in the record.
bool CComputerOSPropPage::SaveToRecord() {
  m_device->OSName = Text(kOsName);
  m_device->OSVersion = Text(kOsVersion);
  m_device->OSComment = Text(kOsComment);
  ClearEditsModified();
  return true;
}

}  // namespace trevlo
