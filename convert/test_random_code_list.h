// For tests: code lists made at random, of every kind of line, line end and
// awkward byte, for the tests that hold the converter to the reference
// model and rebuild its output from the line roles.

#ifndef MERIVANE_CONVERT_TEST_RANDOM_CODE_LIST_H_
#define MERIVANE_CONVERT_TEST_RANDOM_CODE_LIST_H_

#include <iterator>
#include <random>
#include <string>

namespace merivane {
namespace testing_support {

// Up to 30 lines: whole lines of each kind and lines that are almost one,
// long lines of any kind, a few raw bytes, with CR LF and LF most often and
// every other line end now and then, and a Ctrl-Z once in a while.
inline std::string randomCodeList(std::mt19937& rng) {
  static const char* const kLines[] = {"\"Game\"",
                                       "\"Infinite Health\" (hold L1)",
                                       ("\"Infinite Health, Ammo and Lives "
                                        "for Player One\" (hold L1 + R1)"),
                                       "\"",
                                       "\"\"",
                                       "\"unclosed",
                                       "80012345 0063",
                                       "D0012345 FFFF",
                                       "a0012345 0000",
                                       "d0012345 0001",
                                       "E1012345 00FF",
                                       "???????? 0001",
                                       "80069E20 00??",
                                       "  d1012345 0001",
                                       "# a comment",
                                       ".end",
                                       ".endx",
                                       ".END",
                                       "",
                                       " 8001",
                                       "\t\"tab\"",
                                       "G",
                                       "9"};
  static const char kBytes[] = {'\r', '\n', '\x1a', '\0', '"',    '#',    '.',
                                'e',  'A',  '0',    ' ',  '\xff', '\x80', '?'};
  static const char* const kEnds[] = {"\r\n", "\n", "\r\r\n", "\r", ""};
  std::string out;
  for (int i = std::uniform_int_distribution<int>(0, 30)(rng); i > 0; --i) {
    switch (rng() % 8) {
      case 0:  // a long line of any kind
        out += kLines[rng() % std::size(kLines)];
        out += std::string(rng() % 250, "x\"0#\r"[rng() % 5]);
        break;
      case 1:  // a few raw bytes
        for (int k = rng() % 6; k > 0; --k) {
          out += kBytes[rng() % std::size(kBytes)];
        }
        break;
      default:
        out += kLines[rng() % std::size(kLines)];
    }
    out += kEnds[rng() % 8 < 4 ? rng() % 2 : rng() % std::size(kEnds)];
    if (rng() % 200 == 0) out += '\x1a';
  }
  return out;
}

}  // namespace testing_support
}  // namespace merivane

#endif  // MERIVANE_CONVERT_TEST_RANDOM_CODE_LIST_H_
