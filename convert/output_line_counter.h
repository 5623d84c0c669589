// Counts the kinds of line in a PSEMU cheat file as its bytes go by, for
// the page's summary of each conversion.  It reads the file the converter
// writes, in pieces of any size, and keeps only the start of the current
// line.

#ifndef MERIVANE_CONVERT_OUTPUT_LINE_COUNTER_H_
#define MERIVANE_CONVERT_OUTPUT_LINE_COUNTER_H_

#include <cstddef>
#include <cstdint>

#include "convert/line_grammar.h"

namespace merivane {

struct LineCounts {
  std::uint64_t games = 0;
  std::uint64_t cheats = 0;
  std::uint64_t codes = 0;
  std::uint64_t comments = 0;  // the file's own header line not among them
  // Of the cheats, those with no code line.
  std::uint64_t cheatsWithoutCode = 0;
  // All of the file's, a last one without its line end too.
  std::uint64_t lines = 0;
};

class OutputLineCounter {
 public:
  // Takes the next |length| bytes of the cheat file.
  void see(const char* data, std::size_t length);
  // Counts the last line, which may lack its line end.
  void finish();

  const LineCounts& counts() const { return counts_; }

 private:
  // Enough of a line to tell its kind: a game line's prefix.
  static constexpr std::size_t kPrefixLength = GameHeaderPrefix.size();

  // What the held bytes are of the line they begin.
  enum class Held { StartOfLine, WholeLine };

  // Counts the line whose first bytes are held.
  void countLine(Held held);

  LineCounts counts_;
  char prefix_[kPrefixLength] = {};
  std::size_t held_ = 0;        // bytes of the current line in prefix_
  bool counted_ = false;        // the current line has been counted
  bool lineStarted_ = false;    // a byte of the current line was seen
  bool headerSeen_ = false;     // the file's first line has gone by
  bool codesWritten_ = false;   // a code line since the last game began
  bool afterCheatEnd_ = false;  // the line before closed a cheat
  bool cheatOpen_ = false;      // a cheat with no code line yet is open
};

}  // namespace merivane

#endif  // MERIVANE_CONVERT_OUTPUT_LINE_COUNTER_H_
