// Writes the lines of one structure's dump block: the header lines, fields
// described by tables, and the free lines of the layouts that need them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "smbios/DmiReader.h"

namespace trevlo {

using Decoder = std::string (*)(uint32_t);

enum class FieldKind : uint8_t {
  Guarded,  // string number at offset: '%s' of the string, or the "(none)" variant of the line
  String,   // string number at offset, printed unchecked
  Byte,     // the raw value, by the format
  Word,
  Dword,        // printed with %lX
  SignedDword,  // printed with %d
  ByteText,     // "%s" of the decoded byte
  ByteCoded,    // the byte and its decoded text ("%02Xh (%s)")
  WordCoded,    // the word and its decoded text
  WordTwice,    // the word twice ("%d (%04Xh)")
};

struct CField {
  FieldKind kind;
  uint8_t offset;
  const char* format;
  Decoder decode = nullptr;
};

class CDumpWriter {
 public:
  CDumpWriter(const CDmiReader& reader, const uint8_t* structure)
      : m_reader(reader), m_structure(structure) {}

  uint8_t Byte(size_t offset) const { return m_reader.Byte(m_structure, offset); }
  uint16_t Word(size_t offset) const { return m_reader.Word(m_structure, offset); }
  uint32_t Dword(size_t offset) const { return m_reader.Dword(m_structure, offset); }
  uint8_t Length() const { return Byte(1); }
  std::string String(int number) const { return m_reader.GetString(number, m_structure); }

  // "  Type:", "  Length:" and "  Handle:" with their values in the column
  // that width sets.
  void Header(int width);
  void Fields(std::span<const CField> fields);
  void Field(const CField& field);
  // A "Yes"/"No" line.
  void Flag(const char* format, bool set) { Printf(format, set ? "Yes" : "No"); }
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  std::string& Text() { return m_text; }

 private:
  const CDmiReader& m_reader;
  const uint8_t* m_structure;
  std::string m_text;
};

}  // namespace trevlo
