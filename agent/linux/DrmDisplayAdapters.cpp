#include "DrmDisplayAdapters.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/TextUtil.h"

namespace trevlo {

namespace {

constexpr const char* kDrmFolder = "sys/class/drm/";
// Flags of the PCI resource file's lines (the kernel's IORESOURCE_MEM and
// IORESOURCE_PREFETCH); its first six lines are the base address registers.
constexpr uint64_t kResourceMemory = 0x200;
constexpr uint64_t kResourcePrefetch = 0x2000;
constexpr int kBaseAddressRegisters = 6;

// The number of a card entry ("card12"); nothing for connectors ("card0-DP-1")
// and every other entry.
std::optional<unsigned long> CardNumber(const std::string& name) {
  if (name.size() <= 4 || name.compare(0, 4, "card") != 0) return std::nullopt;
  if (!std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::strtoul(name.c_str() + 4, nullptr, 10);
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A KEY=value line of a uevent file; empty when absent.
std::string UeventValue(const std::string& uevent, const std::string& key) {
  std::istringstream lines(uevent);
  std::string line;
  while (std::getline(lines, line))
    if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == '=')
      return line.substr(key.size() + 1);
  return std::string();
}

}  // namespace

void CDrmDisplayAdapters::Retrieve(const COsVersionInfo&, CComputer& computer) {
  const std::string folder = m_facts.Root() + kDrmFolder;
  std::error_code error;
  std::vector<std::string> entries;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    entries.push_back(it->path().filename().string());
  if (error) {
    m_log.Printf("\tFailed to list %s !\n", folder.c_str());
    return;
  }
  std::sort(entries.begin(), entries.end());
  std::vector<std::pair<unsigned long, std::string>> cards;
  for (const std::string& name : entries)
    if (const std::optional<unsigned long> number = CardNumber(name)) cards.emplace_back(*number, name);
  std::sort(cards.begin(), cards.end());
  for (const auto& card : cards) AddCard(card.second, entries, computer);
  if (cards.empty())
    m_log.Printf("\tFailed to find a display adapter in %s.\n", folder.c_str());
  else
    m_log.Write("\tOK.\n");
}

void CDrmDisplayAdapters::AddCard(const std::string& card, const std::vector<std::string>& entries,
                                  CComputer& computer) {
  const std::string path = m_facts.Root() + kDrmFolder + card;
  const std::string device = std::string(kDrmFolder) + card + "/device/";
  const std::string uevent = m_facts.ReadText(device + "uevent");

  std::optional<std::string> chip;
  if (const std::string driver = UeventValue(uevent, "DRIVER"); !driver.empty())
    chip = driver;
  else
    m_log.Printf("\t\tFailed to read the driver of %s !\n", path.c_str());

  // The card's device is the PCI device itself, or a device on a bus of its
  // own below it (a virtio GPU).
  std::string pciDevice = device;
  std::string pciId = UeventValue(uevent, "PCI_ID");
  if (pciId.empty()) {
    pciDevice = device + "../";
    pciId = UeventValue(m_facts.ReadText(pciDevice + "uevent"), "PCI_ID");
  }
  unsigned vendor = 0;
  unsigned product = 0;
  const bool onPci = std::sscanf(pciId.c_str(), "%4x:%4x", &vendor, &product) == 2;
  std::optional<std::string> adapter;
  if (onPci)
    adapter = m_names.DeviceName(static_cast<uint16_t>(vendor), static_cast<uint16_t>(product));
  else
    m_log.Printf("\t\tFailed to read the PCI ids of %s !\n", path.c_str());

  std::optional<int64_t> memoryBytes;
  if (onPci) memoryBytes = MemoryBytes(pciDevice);
  if (!memoryBytes) m_log.Printf("\t\tFailed to read the memory size of %s !\n", path.c_str());
  const int32_t memoryMB =
      memoryBytes ? static_cast<int32_t>(std::min<int64_t>(*memoryBytes >> 20, INT32_MAX)) : -1;

  const std::optional<std::string> resolution = Resolution(card, entries);
  if (!resolution)
    m_log.Printf("\t\tFailed to find a connected connector with a mode for %s !\n", path.c_str());

  // A card of which neither the name nor the driver could be read is left out.
  if (!adapter && !chip) return;
  CGraphicAdapter entry;
  entry.Set(adapter.value_or(kNotAvailable), chip.value_or(kNotAvailable), memoryMB,
            resolution.value_or(kNotAvailable));
  computer.Graphics.push_back(std::move(entry));
}

// At least 1 MB, or nothing: a smaller region is a register window, not memory.
std::optional<int64_t> CDrmDisplayAdapters::MemoryBytes(const std::string& pciDevice) const {
  const std::string vram = m_facts.ReadText(pciDevice + "mem_info_vram_total");
  if (!vram.empty()) {
    const long long bytes = std::strtoll(vram.c_str(), nullptr, 10);
    if (bytes >> 20 > 0) return bytes;
  }
  std::istringstream lines(m_facts.ReadText(pciDevice + "resource"));
  std::string line;
  uint64_t largest = 0;
  for (int bar = 0; bar < kBaseAddressRegisters && std::getline(lines, line); ++bar) {
    uint64_t start = 0;
    uint64_t end = 0;
    uint64_t flags = 0;
    if (std::sscanf(line.c_str(), "%" SCNx64 " %" SCNx64 " %" SCNx64, &start, &end, &flags) != 3) continue;
    if ((flags & kResourceMemory) && (flags & kResourcePrefetch) && end > start)
      largest = std::max(largest, end - start + 1);
  }
  if (largest >> 20 == 0) return std::nullopt;
  return static_cast<int64_t>(std::min<uint64_t>(largest, INT64_MAX));
}

// "%d x %d" of the first mode of the card's first connected connector.
std::optional<std::string> CDrmDisplayAdapters::Resolution(const std::string& card,
                                                           const std::vector<std::string>& entries) const {
  const std::string prefix = card + "-";
  for (const std::string& name : entries) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string connector = std::string(kDrmFolder) + name + "/";
    if (FirstLine(m_facts.ReadText(connector + "status")) != "connected") continue;
    const std::string mode = FirstLine(m_facts.ReadText(connector + "modes"));
    int width = 0;
    int height = 0;
    if (std::sscanf(mode.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0)
      return Format("%d x %d", width, height);
  }
  return std::nullopt;
}

}  // namespace trevlo
