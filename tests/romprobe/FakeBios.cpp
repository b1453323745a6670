/*
 * Serves the bl_ functions of BiosLayer.h from an object in memory. The C functions at the end
 * reach it through g_bios, which the constructor sets, so a FakeBios must exist before the code
 * under test makes its first call. Memory reads come from pages that Put fills. The Plug and Play
 * calls are recorded in calls, while the POST, A20 and flat copy requests share one list, events,
 * so a test can check their order.
 */
#include "FakeBios.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include "romprobe/BiosLayer.h"
}

namespace trevlo::test {
namespace {

// Null unless a FakeBios is alive. The bl_ functions use it without a check.
FakeBios* g_bios = nullptr;

// Upper case, padded with zeros to at least the given digits: 0x100000 with 8 gives "00100000".
// The event texts depend on this form.
std::string Hex(unsigned long value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*lX", digits, value);
  return text;
}

}  // namespace

FakeBios::FakeBios() { g_bios = this; }
// Clears the pointer whichever instance it holds, so the lives of two instances must not overlap.
FakeBios::~FakeBios() { g_bios = nullptr; }

uint8_t FakeBios::Byte(uint32_t address) const {
  const auto page = m_pages.find(address >> 16);
  // A page that was not put reads as zero and is not created, which lets this stay const.
  return page == m_pages.end() ? 0 : page->second[address & 0xFFFF];
}

void FakeBios::Put(uint32_t address, const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint32_t at = address + static_cast<uint32_t>(i);
    // The page is looked up for each byte, so data may cross a 64 KB border: two bytes put at
    // 0x0FFFF land at the end of page 0 and the start of page 1.
    auto& page = m_pages[at >> 16];
    if (!page) {
      page = std::make_unique<uint8_t[]>(0x10000);
      std::memset(page.get(), 0, 0x10000);
    }
    page[at & 0xFFFF] = static_cast<uint8_t>(bytes[i]);
  }
}

std::string FakeBios::Get(uint32_t address, size_t count) const {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(Byte(address + static_cast<uint32_t>(i)));
  return bytes;
}

void FakeBios::Read(unsigned segment, unsigned offset, unsigned char* buffer, unsigned count) {
  // The offset wraps within its segment, as in real mode. Offset 0xFFFE with count 4 reads FFFE,
  // FFFF, 0 and 1 and sets the flag; a read that ends exactly at 0x10000 does not.
  if (offset + count > 0x10000) readCrossedSegment = true;
  for (unsigned i = 0; i < count; ++i) buffer[i] = Byte((segment << 4) + ((offset + i) & 0xFFFF));
}

unsigned FakeBios::DmiInfo(unsigned entryOffset, unsigned entrySegment, unsigned selector, unsigned char* revision,
                           unsigned* count, unsigned* largest, unsigned long* base, unsigned* size) {
  PnpCall call;
  call.function = 0x50;
  // Call numbers in failAt start again from 0 here.
  m_structureCalls = 0;
  call.entryOffset = entryOffset;
  call.entrySegment = entrySegment;
  call.selector = selector;
  calls.push_back(call);
  *revision = 0x21;
  *count =
      reportedStructures >= 0 ? static_cast<unsigned>(reportedStructures) : static_cast<unsigned>(structures.size());
  *largest = 0;
  // Taken from the real structures even when reportedStructures overrides the count.
  for (const std::string& s : structures) *largest = std::max<unsigned>(*largest, static_cast<unsigned>(s.size()));
  *base = storageBase;
  *size = 0x1000;
  return infoCode;
}

unsigned FakeBios::DmiStructure(unsigned entryOffset, unsigned entrySegment, unsigned selector, unsigned* handle,
                                unsigned char* buffer, unsigned storageSegment) {
  PnpCall call;
  call.function = 0x51;
  call.entryOffset = entryOffset;
  call.entrySegment = entrySegment;
  call.selector = selector;
  call.storageSegment = storageSegment;
  call.handle = *handle;
  call.bufferCleared = true;
  // Checked before anything is copied, so the buffer must have at least 80 readable bytes.
  for (int i = 0; i < 80; ++i) call.bufferCleared = call.bufferCleared && buffer[i] == 0;
  calls.push_back(call);
  // Failed calls are counted too, so a retry after a failure gets the next number. On failure the
  // handle and the buffer stay as they were.
  const auto failure = failAt.find(m_structureCalls++);
  if (failure != failAt.end()) return failure->second;
  if (*handle >= structures.size()) return 0x83;
  const std::string& s = structures[*handle];
  std::memcpy(buffer, s.data(), s.size());
  *handle = *handle + 1 < structures.size() ? *handle + 1 : endless ? 0 : 0xFFFF;
  return 0;
}

int FakeBios::FlatCopy(unsigned long physical, unsigned char* buffer, unsigned count) {
  // Logged before the result is decided, so a refused copy shows up in events as well. The A20
  // state is noted but does not change which bytes are read.
  events.push_back("copy " + Hex(physical, 8) + " " + std::to_string(count) + " a20=" + std::to_string(a20));
  if (flatCopyResult != 0) return flatCopyResult;
  for (unsigned i = 0; i < count; ++i) buffer[i] = Byte(static_cast<uint32_t>(physical + i));
  return 0;
}

}  // namespace trevlo::test

using trevlo::test::g_bios;

extern "C" {

unsigned char bl_peek(unsigned segment, unsigned offset) { return g_bios->Byte((segment << 4) + offset); }

void bl_read(unsigned segment, unsigned offset, unsigned char* buffer, unsigned count) {
  g_bios->Read(segment, offset, buffer, count);
}

unsigned bl_pnp_dmi_info(unsigned entryOffset, unsigned entrySegment, unsigned selector, unsigned char* revision,
                         unsigned* structures, unsigned* largest, unsigned long* storageBase, unsigned* storageSize) {
  return g_bios->DmiInfo(entryOffset, entrySegment, selector, revision, structures, largest, storageBase, storageSize);
}

unsigned bl_pnp_dmi_structure(unsigned entryOffset, unsigned entrySegment, unsigned selector, unsigned* handle,
                              unsigned char* buffer, unsigned storageSegment) {
  return g_bios->DmiStructure(entryOffset, entrySegment, selector, handle, buffer, storageSegment);
}

void bl_post_code(unsigned code) { g_bios->events.push_back("post " + trevlo::test::Hex(code, 2)); }

int bl_a20_state(void) {
  g_bios->events.push_back("a20?");
  return g_bios->a20Answers ? g_bios->a20 : -1;
}

int bl_a20_set(int state) {
  g_bios->events.push_back("a20=" + std::to_string(state));
  // The request is already in events, but a BIOS that does not answer leaves the gate's state
  // alone.
  if (!g_bios->a20Answers) return -1;
  g_bios->a20 = state;
  return 0;
}

int bl_flat_copy(unsigned long physical, unsigned char* buffer, unsigned count) {
  return g_bios->FlatCopy(physical, buffer, count);
}
}
