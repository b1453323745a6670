/*
 * Checks the conversions between UTF-8, UTF-16 and Windows-1252. IsValidUtf8 only judges its
 * input, while the decoders put U+FFFD in place of what they cannot read and go on, so damaged
 * text still gives valid UTF-8. The encoder is also tested by reading its output back.
 */
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

namespace trevlo {
namespace {

using namespace std::string_literals;

TEST(TextEncoding, ValidatesUtf8Strictly) {
  // The limit is tested from both sides: F4 8F BF BF is U+10FFFF, the last code point, and F4 90
  // 80 80 would be the one after it.
  const struct {
    std::string text;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ASCII", true},
      {"é € 😀 \xF4\x8F\xBF\xBF", true},
      {"caf\xE9", false},                // Windows-1252
      {"\x80", false},                   // continuation byte without a lead
      {"\xC3", false},                   // cut short
      {"\xE2\x82", false},               // cut short
      {"\xC0\x80", false},               // overlong NUL
      {"\xE0\x80\xAF", false},           // overlong '/'
      {"\xED\xA0\x80", false},           // surrogate
      {"\xF4\x90\x80\x80", false},       // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", false},   // five-byte form
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
}

TEST(TextEncoding, DecodesUtf16LeReplacingWhatIsNotText) {
  // The pair D83D DE00 joins as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Each half without a
  // partner gives one U+FFFD, and the unit after it is still read by itself.
  const struct {
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"", ""},
      {"A\0z\0"s, "Az"},
      {"\xE9\0\xAC\x20"s, "é€"},
      {"\x3D\xD8\x00\xDE"s, "😀"},
      {"\0\0"s, "\0"s},
      {"\x3D\xD8"s "A\0"s, "\uFFFDA"},            // high surrogate without its low half
      {"\x00\xDE\x3D\xD8"s, "\uFFFD\uFFFD"},      // halves in the wrong order
      {"A\0B"s, "A\uFFFD"},                       // odd last byte
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16LeToUtf8(c.bytes), c.utf8) << c.utf8;
}

TEST(TextEncoding, EncodesUtf16LeAndReadsItBack) {
  EXPECT_EQ(Utf8ToUtf16Le("A😀é"), "A\0\x3D\xD8\x00\xDE\xE9\0"s);
  // The literal is split because the b would otherwise be read as another digit of the hex escape.
  EXPECT_EQ(Utf8ToUtf16Le("a\xFF" "b"), "a\0\xFD\xFF" "b\0"s);
  for (const std::string& text : {""s, "plain"s, "Zoë ® 😀 \xF4\x8F\xBF\xBF"s, "nul\0inside"s})
    EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le(text)), text);
}

TEST(TextEncoding, DecodesAFileByItsUtf16ByteOrderMark) {
  // Only the two UTF-16 marks start a conversion, and they are dropped from the result; a UTF-8
  // mark stays in the text.
  const struct {
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"\xFF\xFE" "A\0\xE9\0\x3D\xD8\x00\xDE\r\0\n\0"s, "Aé😀\r\n"},  // little-endian
      {"\xFE\xFF" "\0A\0\xE9\xD8\x3D\xDE\x00\0\r\0\n"s, "Aé😀\r\n"},  // big-endian
      {"\xFE\xFF" "\0A\xD8"s, "A\uFFFD"},                            // odd last byte
      {"\xFF\xFE"s, ""},
      {"plain;1;\r\n", "plain;1;\r\n"},                              // no mark: as it is
      {"\xEF\xBB\xBFutf8", "\xEF\xBB\xBFutf8"},
      {"\xFF", "\xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16FileToUtf8(c.bytes), c.utf8) << c.utf8;
}

TEST(TextEncoding, ReadsWindows1252) {
  // Bytes 0x80 to 0x9F are where the code page departs from Latin-1, so they need a table: 0x80 is
  // €, U+20AC.
  const struct {
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"caf\xE9 \xAE \xA0\xFF", "café ® \u00A0ÿ"},
      {"\x80\x82\x8A\x8C\x8E\x91\x94\x96\x97", "€‚ŠŒŽ‘”–—"},
      {"\x99\x9A\x9C\x9E\x9F", "™šœžŸ"},
      {"\x81\x8D\x8F\x90\x9D", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},  // undefined in the code page
  };
  for (const auto& c : cases) EXPECT_EQ(Windows1252ToUtf8(c.bytes), c.utf8) << c.utf8;
}

}  // namespace
}  // namespace trevlo
