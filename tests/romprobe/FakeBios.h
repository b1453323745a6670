// The probe's BIOS layer served from memory, for the host build of its logic: the 4 GB physical
// space (zero where nothing was put), a Plug and Play BIOS whose DMI functions follow a script,
// the A20 gate, the POST port and the flat copy. One instance at a time answers the layer.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace trevlo::test {

struct PnpCall {
  unsigned function = 0;
  unsigned entryOffset = 0, entrySegment = 0, selector = 0;
  unsigned storageSegment = 0;  // 51h
  unsigned handle = 0;          // 51h: the handle asked for
  bool bufferCleared = false;   // 51h: the first 80 bytes of the buffer were zero
};

class FakeBios {
 public:
  FakeBios();
  ~FakeBios();
  FakeBios(const FakeBios&) = delete;
  FakeBios& operator=(const FakeBios&) = delete;

  void Put(uint32_t address, const std::string& bytes);
  std::string Get(uint32_t address, size_t count) const;
  uint8_t Byte(uint32_t address) const;

  // Function 50h: its return code and what it reports.
  unsigned infoCode = 0;
  int reportedStructures = -1;  // -1: the number of structures below
  uint32_t storageBase = 0x000E8000;
  // Function 51h: handle n gives structures[n]; the next handle is n + 1, FFFFh after the last (0
  // when endless). A call number in failAt (from 0, counted since the last 50h call) gives that
  // return code instead.
  std::vector<std::string> structures;
  bool endless = false;
  std::map<size_t, unsigned> failAt;
  std::vector<PnpCall> calls;

  // The A20 gate: its state, and whether the BIOS answers at all.
  int a20 = 0;
  bool a20Answers = true;
  int flatCopyResult = 0;  // what the flat copy gives (0 = done)
  // What the layer was asked, in order: "post EE", "a20?", "a20=1", "copy 00100000 1234 a20=1".
  std::vector<std::string> events;
  bool readCrossedSegment = false;

  // The layer's calls.
  unsigned DmiInfo(unsigned entryOffset, unsigned entrySegment, unsigned selector, unsigned char* revision,
                   unsigned* count, unsigned* largest, unsigned long* base, unsigned* size);
  unsigned DmiStructure(unsigned entryOffset, unsigned entrySegment, unsigned selector, unsigned* handle,
                        unsigned char* buffer, unsigned storageSegment);
  void Read(unsigned segment, unsigned offset, unsigned char* buffer, unsigned count);
  int FlatCopy(unsigned long physical, unsigned char* buffer, unsigned count);

 private:
  std::map<uint32_t, std::unique_ptr<uint8_t[]>> m_pages;  // 64 KB pages by address >> 16
  size_t m_structureCalls = 0;
};

}  // namespace trevlo::test
