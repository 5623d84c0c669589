// RetroArch's cheat file (retroarch_file.h shows one), read as its
// config-file parser and cheat manager read it:
//   - each line "key = value": the key runs to the first blank, so that
//     "cheat0_desc="X"" is read as no key at all; a value that begins
//     with '"' runs to the next '"', an unquoted one to the first blank or
//     '#'; a line that begins with '#' is a comment;
//   - of a key given twice, the first counts;
//   - "cheats = N", wherever it stands, read loosely ("3x" is 3), and the
//     keys of cheats N and above ignored; a cheat's number is read from
//     its key, so that "cheat00_desc" is cheat 0's;
//   - "cheatK_enable" is on for "true" or "1";
//   - "cheatK_code" holds the code lines, each an address word and a
//     value word, with a blank or a '+' between the words and a '+'
//     between the lines;
//   - a cheat that RetroArch applies itself ("cheatK_handler = 1") and
//     that has no code is noted and left out.

#ifndef MERIVANE_EXPORT_RETROARCH_READER_H_
#define MERIVANE_EXPORT_RETROARCH_READER_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "export/cheat_file_reader.h"

namespace merivane {

class RetroArchReader final : public CheatFileReader {
 public:
  RetroArchReader(Game* game, ReadNotes* notes)
      : CheatFileReader(game, notes) {}

  void line(std::uint64_t number, std::string_view text) override;
  void finish() override;

 private:
  // A cheat's keys as they come, each the first of its name.
  struct Keys {
    std::uint64_t line = 0;  // of its first key
    bool hasDesc = false, hasCode = false, hasEnable = false;
    bool hasHandler = false;
    std::string desc, code;
    std::uint64_t codeLine = 0;
    bool enabled = false;
    bool handledByRetroArch = false;
  };
  void cheatKey(std::uint64_t number, std::string_view key,
                std::string_view value);
  // Makes a cheat of |keys|, its codes read from the code string.
  void addCheat(const Keys& keys);

  bool hasCount_ = false;
  std::uint64_t count_ = 0;
  std::map<std::uint64_t, Keys> cheats_;  // by their number in the file
};

}  // namespace merivane

#endif  // MERIVANE_EXPORT_RETROARCH_READER_H_
