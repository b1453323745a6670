/*
 * Converts bytes between UTF-8, UTF-16 and Windows-1252 one code point at a time: a decoding step
 * yields the code point, and AppendUtf8 or AppendUtf16Le writes it out. NextUtf8 is the strict
 * UTF-8 decoder behind both the validity check and the conversion to UTF-16LE, so the two agree on
 * what is invalid. Big-endian input has its bytes swapped and then takes the little-endian path.
 * No state is kept between calls.
 */
#include "TextEncoding.h"

#include <utility>

#include <cstdint>

namespace trevlo {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Does not check cp: callers put U+FFFD in place of a lone surrogate beforehand. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void AppendUtf16Le(std::string& out, char32_t cp) {
  const auto unit = [&out](uint32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  };
  if (cp < 0x10000) {
    unit(cp);
  } else {
    // Leaves 20 bits, ten for each half: U+1F600 becomes 0xF600, written as D83D and then DE00.
    cp -= 0x10000;
    unit(0xD800 + (cp >> 10));
    unit(0xDC00 + (cp & 0x3FF));
  }
}

// Decodes the sequence at text[pos] and moves pos past it; on an invalid
// sequence pos moves by one byte and the result is false.
bool NextUtf8(std::string_view text, size_t& pos, char32_t& cp) {
  // Without the cast, bytes from 80 up would be negative where char is signed, and the range tests
  // below would miss them.
  const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  size_t length;
  char32_t min;
  if (lead < 0x80) {
    cp = lead;
    ++pos;
    return true;
  }
  // C0 and C1 could only begin overlong forms, so the two-byte range starts at C2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    min = 0x80;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    min = 0x800;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    min = 0x10000;
    cp = lead & 0x07;
  } else {
    ++pos;
    return false;
  }
  // The caller guarantees pos < text.size(), so the subtraction cannot wrap.
  if (text.size() - pos < length) {
    ++pos;
    return false;
  }
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      // Only the lead is given up, so the byte that broke the sequence is read again as a lead: E2
      // 41 42 fails once and then yields A and B.
      ++pos;
      return false;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  // Catches what the lead byte alone cannot tell: E0 80 80 decodes to 0, below min; ED A0 80 to
  // the surrogate D800; F4 90 80 80 to 110000.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return false;
  }
  pos += length;
  return true;
}

// What Windows-1252 puts at 0x80..0x9F; 0 where it defines nothing.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88..8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98..9F
};

}  // namespace

bool IsValidUtf8(std::string_view text) {
  size_t pos = 0;
  char32_t cp;
  while (pos < text.size()) {
    // Runs of plain ASCII, the usual case, are passed over quickly.
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    if (!NextUtf8(text, pos, cp)) return false;
  }
  return true;
}

std::string Utf16LeToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const size_t units = bytes.size() / 2;
  const auto unit = [&bytes](size_t i) -> char32_t {
    return static_cast<unsigned char>(bytes[2 * i]) | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  };
  for (size_t i = 0; i < units; ++i) {
    const char32_t u = unit(i);
    // The bound on i + 1 must be tested before unit(i + 1) is read. A high surrogate without its
    // partner is replaced alone, and the next unit is then decoded for itself.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  if (bytes.size() % 2 != 0) AppendUtf8(out, kReplacement);
  return out;
}

Utf16ByteOrder Utf16ByteOrderOf(std::string_view start) {
  if (start.starts_with("\xFF\xFE")) return Utf16ByteOrder::LittleEndian;
  if (start.starts_with("\xFE\xFF")) return Utf16ByteOrder::BigEndian;
  return Utf16ByteOrder::None;
}

std::string Utf16FileToUtf8(std::string_view bytes) {
  const Utf16ByteOrder order = Utf16ByteOrderOf(bytes);
  if (order == Utf16ByteOrder::None) return std::string(bytes);
  bytes.remove_prefix(2);
  if (order == Utf16ByteOrder::LittleEndian) return Utf16LeToUtf8(bytes);
  std::string swapped(bytes);
  // An odd last byte stays where it is, and Utf16LeToUtf8 turns it into one U+FFFD.
  for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
  return Utf16LeToUtf8(swapped);
}

std::string Utf8ToUtf16Le(std::string_view text) {
  std::string out;
  // Enough for any input: one byte of UTF-8 gives at most two of UTF-16, and a four-byte sequence
  // gives four.
  out.reserve(text.size() * 2);
  size_t pos = 0;
  // Read only after NextUtf8 succeeds; a failed call may leave it unset or half built.
  char32_t cp;
  while (pos < text.size()) AppendUtf16Le(out, NextUtf8(text, pos, cp) ? cp : kReplacement);
  return out;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 && b <= 0x9F) {
      const char16_t mapped = kWindows1252High[b - 0x80];
      AppendUtf8(out, mapped ? mapped : kReplacement);
    } else {
      AppendUtf8(out, b);  // the rest of the code page is Latin-1
    }
  }
  return out;
}

std::string Utf8OrWindows1252(std::string_view text) {
  // The choice covers the whole text: one invalid byte sends all of it through Windows-1252, where
  // a C3 A9 elsewhere in it becomes two characters.
  return IsValidUtf8(text) ? std::string(text) : Windows1252ToUtf8(text);
}

bool StripUtf8ByteOrderMark(std::string& text) {
  if (!text.starts_with("\xEF\xBB\xBF")) return false;
  text.erase(0, 3);
  return true;
}

}  // namespace trevlo
