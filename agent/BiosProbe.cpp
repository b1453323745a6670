/*
 * Fills the BIOS block, the processor fields and the portable flag from SMBIOS structures.
 * LoadTables has to succeed before the FromTables methods are called, and UnloadTables ends their
 * use. These methods share Walk, which hands each structure of one type to a lambda that reads it
 * by byte offset. Their false or zero result tells the caller to use another source.
 */
#include "BiosProbe.h"

#include "platform/TextUtil.h"

namespace trevlo {

namespace {

std::string OrNotAvailable(std::string text) { return text.empty() ? kNotAvailable : text; }

// A socket is counted when it is populated and its status is one of the
// defined ones (unknown, enabled, disabled by user or firmware, idle, other).
bool CountsAsProcessor(uint8_t status) { return (status >= 0x40 && status <= 0x44) || status == 0x47; }

}  // namespace

std::string SystemModelText(const std::string& product, const std::string& version) {
  if (!product.empty() && !version.empty()) return product + " " + version;
  return OrNotAvailable(product.empty() ? version : product);
}

bool CBiosProbe::LoadTables() {
  m_log.Write("\tTrying to load BIOS DMI Tables structures into memory...\n");
  const bool loaded = m_reader.Load();
  m_log.Write(loaded ? "\tOK.\n" : "\tFailed ! So using Registry and HostFacts.dll\n");
  return loaded;
}

void CBiosProbe::UnloadTables() {
  m_log.Write("\tUnloading BIOS DMI Tables structures from memory...");
  m_reader.Unload();
  m_log.Write("OK.\n");
}

template <typename Each>
bool CBiosProbe::Walk(int type, Each each) {
  // A search that starts but finds no structure still returns true, so true does not mean that
  // each was called.
  if (!m_reader.BeginSearch(type)) {
    m_log.Printf("Failed because unable to get DMI Structure Type %d !\n", type);
    return false;
  }
  const uint8_t* structure = nullptr;
  while (m_reader.NextStructure(structure) != -1) each(structure);
  return true;
}

std::string CBiosProbe::StringAt(const uint8_t* structure, size_t offset) const {
  // SMBIOS text fields hold a one-based string number, not the text; 0 means the structure has no
  // such string.
  const uint8_t number = m_reader.Byte(structure, offset);
  return number ? ReplaceQuotes(m_reader.GetString(number, structure)) : std::string();
}

bool CBiosProbe::BiosFromTables(CBiosData& bios) {
  m_log.Write("\tRetrieving BIOS informations from DMI...");
  bios.Reset();
  // The && chain stops at the first search that cannot start, so a false result can leave the
  // block partly filled.
  const bool walked =
      Walk(0,
           [&](const uint8_t* s) {
             bios.BIOSManufacturer = OrNotAvailable(StringAt(s, 4));
             bios.BIOSVersion = OrNotAvailable(StringAt(s, 5));
             bios.BIOSDate = OrNotAvailable(StringAt(s, 8));
           }) &&
      Walk(1,
           [&](const uint8_t* s) {
             bios.SystemManufacturer = OrNotAvailable(StringAt(s, 4));
             bios.SystemModel = SystemModelText(StringAt(s, 5), StringAt(s, 6));
             bios.SerialNumber = OrNotAvailable(StringAt(s, 7));
           }) &&
      Walk(3, [&](const uint8_t* s) { bios.MachineType = CDmiReader::ChassisTypeName(m_reader.Byte(s, 5)); });
  if (walked) m_log.Write("OK.\n");
  return walked;
}

uint32_t CBiosProbe::ProcessorsFromTables(CComputer& computer) {
  m_log.Write("\tRetrieving Processor(s) Informations from BIOS...");
  uint32_t count = 0;
  const bool walked = Walk(4, [&](const uint8_t* s) {
    // Bit 6 of the status byte marks a populated socket and the low three bits give its state:
    // 0x41 (populated, enabled) counts, 0x00 (empty) does not. The return skips just this
    // structure; the walk goes on.
    if (!CountsAsProcessor(m_reader.Byte(s, 0x18))) return;
    ++count;
    const uint8_t family = m_reader.Byte(s, 6);
    computer.ProcessorType =
        m_reader.Byte(s, 7) != 0 && family != 0 ? CDmiReader::ProcessorFamilyName(family) : kNotAvailable;
    // Offset 0x16 holds the current speed in MHz, so 2400 becomes "~2400 MHz".
    computer.ProcessorSpeed = Format("~%d MHz", static_cast<int>(m_reader.Word(s, 0x16)));
  });
  if (!walked) return 0;
  m_log.Write("OK.\n");
  return count;
}

bool CBiosProbe::IsPortableFromTables() {
  m_log.Write("\tRetrieving Notebook informations from DMI...");
  bool portable = false;
  if (!Walk(3, [&](const uint8_t* s) { portable = CDmiReader::IsPortableChassis(m_reader.Byte(s, 5)); }))
    return false;
  m_log.Write("OK.\n");
  return portable;
}

}  // namespace trevlo
