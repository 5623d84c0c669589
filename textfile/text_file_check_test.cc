/*
 * Feeds byte strings to one TextFileCheck in pieces of several sizes and expects the same results
 * each time, so counts and position must carry over from call to call.
 */
#include "textfile/text_file_check.h"

#include <gtest/gtest.h>

#include <string>

namespace merivane {
namespace {

TEST(TextFileCheckTest, CountsWhatNoTextHoldsInFrontOfTheCtrlZ) {
  // The length is given because a plain conversion would stop at the first NUL. Ctrl-Z is byte 7,
  // so the NULs at bytes 9 to 11 must not count.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  struct Case {
    const char* name;
    std::string bytes;
    std::uint64_t nul, control, ctrlZ;
  } cases[] = {
      {"an empty file", "", 0, 0, 0},
      {"a code list",
       "\xEF\xBB\xBF\"G\xC3\xA9\"\r\n\t\"c\"\n80012345 0063\r\n.end\r\n\x1a", 0,
       0, 37},
      {"a picture: its Ctrl-Z ends the input", png, 0, 0, 7},
      {"NUL bytes", std::string("\"G\0\"\r\n\0\0", 8), 3, 0, 0},
      {"control bytes", "\x01\x08\x0b\x0c\x1b\x1f\x7f ok\r\n", 0, 7, 0},
      {"a Ctrl-Z first", "\x1a\"G\"\r\n", 0, 0, 1},
      {"nothing counts after the Ctrl-Z", std::string("\x01\x1a\0\x02\x1a", 5),
       0, 1, 2},
  };
  for (const Case& c : cases) {
    // Size 1 splits everywhere; 64 takes even the longest input, 37 bytes, in one call.
    for (std::size_t size : {std::size_t(1), std::size_t(3), std::size_t(64)}) {
      TextFileCheck check;
      // An empty input never calls see, so the initial zeros are what is tested.
      for (std::size_t at = 0; at < c.bytes.size(); at += size) {
        check.see(c.bytes.data() + at, std::min(size, c.bytes.size() - at));
      }
      EXPECT_EQ(check.nulBytes(), c.nul) << c.name << " in pieces of " << size;
      EXPECT_EQ(check.controlBytes(), c.control)
          << c.name << " in pieces of " << size;
      EXPECT_EQ(check.ctrlZAt(), c.ctrlZ) << c.name << " in pieces of " << size;
    }
  }
}

}  // namespace
}  // namespace merivane
