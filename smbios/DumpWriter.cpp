/*
 * Builds the dump text of one firmware structure by turning a table of field descriptions into
 * printf-style lines. Each field's kind decides how the value at its offset is read through the
 * reader and which arguments its format gets. Every line is appended to one text buffer, so the
 * order of the calls is the order of the lines.
 */
#include "DumpWriter.h"

#include <cstdarg>

#include "platform/TextUtil.h"

namespace trevlo {

namespace {

// The line a guarded string field prints for string number 0.
std::string NoneVariant(std::string format) {
  // The quoted form is tried first so that the quotes go too: "Version: '%s'" becomes "Version:
  // (none)", where matching the bare %s would leave '(none)'.
  size_t at = format.find("'%s'");
  if (at != std::string::npos) return format.replace(at, 4, "(none)");
  at = format.find("%s");
  return at == std::string::npos ? format : format.replace(at, 2, "(none)");
}

}  // namespace

void CDumpWriter::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  m_text += FormatV(format, args);
  va_end(args);
}

// "  Type:" is two characters shorter than the other two labels, so they get two spaces less: with
// width 6 all three values start after 13 characters.
void CDumpWriter::Header(int width) {
  const unsigned handle = Word(2);
  Printf("  Type:%*s%u\n", width, "", static_cast<unsigned>(Byte(0)));
  Printf("  Length:%*s%02Xh\n", width - 2, "", static_cast<unsigned>(Length()));
  Printf("  Handle:%*s%04Xh (%dt)\n", width - 2, "", handle, static_cast<int>(handle));
}

void CDumpWriter::Fields(std::span<const CField> fields) {
  for (const CField& field : fields) Field(field);
}

// The format must take exactly the arguments its kind passes, and the kinds with decoded text need
// a decode function, which is called without a null check.
void CDumpWriter::Field(const CField& field) {
  const uint8_t at = field.offset;
  switch (field.kind) {
    case FieldKind::Guarded:
      // A field beyond the table copy reads as 0 and so takes the "(none)" line as well.
      if (const uint8_t number = Byte(at)) Printf(field.format, String(number).c_str());
      else m_text += NoneVariant(field.format);
      break;
    case FieldKind::String:
      Printf(field.format, String(Byte(at)).c_str());
      break;
    case FieldKind::Byte:
      Printf(field.format, static_cast<unsigned>(Byte(at)));
      break;
    case FieldKind::Word:
      Printf(field.format, static_cast<unsigned>(Word(at)));
      break;
    case FieldKind::Dword:
      Printf(field.format, static_cast<unsigned long>(Dword(at)));
      break;
    case FieldKind::SignedDword:
      // The cast makes the top bit a sign: FFFFFFFFh prints as -1.
      Printf(field.format, static_cast<int>(Dword(at)));
      break;
    case FieldKind::ByteText:
      Printf(field.format, field.decode(Byte(at)).c_str());
      break;
    case FieldKind::ByteCoded:
      Printf(field.format, static_cast<unsigned>(Byte(at)), field.decode(Byte(at)).c_str());
      break;
    case FieldKind::WordCoded:
      Printf(field.format, static_cast<unsigned>(Word(at)), field.decode(Word(at)).c_str());
      break;
    case FieldKind::WordTwice:
      Printf(field.format, static_cast<int>(Word(at)), static_cast<unsigned>(Word(at)));
      break;
  }
}

}  // namespace trevlo
