/*
 * Runs appendAsUtf8 and cutUtf8 over tables of inputs and expected results, and names the failing
 * case by its label or limit. The conversion table goes through a helper that returns the output
 * as a string, and each result is converted a second time. The cutting table holds only lengths,
 * since a cut must be a prefix of one sample text.
 */
#include "export/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace merivane {
namespace {

// Starts from an empty string, because appendAsUtf8 adds to what its output already holds.
std::string utf8(std::string_view bytes) {
  std::string out;
  appendAsUtf8(bytes, &out);
  return out;
}

// A malformed sequence is expected to fall back byte by byte: E2 82 at the end of the input gives
// C3 A2 for 0xE2 and E2 80 9A for 0x82.
TEST(TextEncodingTest, Utf8StaysAndWindows1252BecomesUtf8) {
  const struct {
    const char* name;
    // A std::string, not a pointer, so that the NUL case keeps all four of its bytes.
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"ASCII", "Harbour Racer 2 (PAL)", "Harbour Racer 2 (PAL)"},
      {"empty", "", ""},
      {"NUL and controls stay", std::string("a\0\x1f\x7f", 4),
       std::string("a\0\x1f\x7f", 4)},
      {"UTF-8 of two, three and four bytes",
       "Pok\xC3\xA9mon \xE2\x82\xAC \xF0\x9F\x8E\xAE",
       "Pok\xC3\xA9mon \xE2\x82\xAC \xF0\x9F\x8E\xAE"},
      {"the largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"Latin-1 letters", "Pok\xE9mon", "Pok\xC3\xA9mon"},
      {"0xA0 and 0xFF", "\xA0\xFF", "\xC2\xA0\xC3\xBF"},
      {"the euro sign", "\x80", "\xE2\x82\xAC"},
      {"quotes and dashes", "\x93x\x94 \x96 \x97",
       "\xE2\x80\x9Cx\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x94"},
      {"trade mark, S caron, Y diaeresis", "\x99\x8A\x9F",
       "\xE2\x84\xA2\xC5\xA0\xC5\xB8"},
      {"the five undefined bytes", "\x81\x8D\x8F\x90\x9D",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a lead byte without its continuation", "\xC3(", "\xC3\x83("},
      {"a sequence cut at the end", "ab\xE2\x82", "ab\xC3\xA2\xE2\x80\x9A"},
      {"an overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"an overlong three-byte form", "\xE0\x80\xAF",
       "\xC3\xA0\xE2\x82\xAC\xC2\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"above U+10FFFF", "\xF4\x90\x80\x80",
       "\xC3\xB4\xEF\xBF\xBD\xE2\x82\xAC\xE2\x82\xAC"},
      {"a lone continuation byte", "\xA9 2001", "\xC2\xA9 2001"},
      {"UTF-8 and Windows-1252 mixed", "\xC3\xA9\xE9", "\xC3\xA9\xC3\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8(c.bytes), c.utf8) << c.name;
    // What it writes is UTF-8, which passes again unchanged.
    EXPECT_EQ(utf8(utf8(c.bytes)), utf8(c.bytes)) << c.name;
  }
}

TEST(TextEncodingTest, CutsOnACharacterBoundary) {
  // Characters of one, two, three and four bytes, so the boundaries are 0, 1, 3, 6 and 10. A limit
  // of 5 falls inside the third character and keeps 3 bytes.
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE";
  const struct {
    std::size_t limit;
    std::size_t kept;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3},   {4, 3},
               {5, 3}, {6, 6}, {9, 6}, {10, 10}, {100, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(cutUtf8(text, c.limit), text.substr(0, c.kept)) << c.limit;
  }
}

}  // namespace
}  // namespace merivane
