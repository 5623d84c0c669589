// RetroArch's cheat file, as its cores read it (Beetle PSX, PCSX-ReARMed,
// SwanStation):
//
//   # made by merivane from codes.txt
//   cheats = 2
//
//   cheat0_desc = "Infinite Credits"
//   cheat0_code = "8009C4A8 0063"
//   cheat0_enable = false
//
//   cheat1_desc = "Always First Place"
//   cheat1_code = "800A1B3C 0001+800A1B3E 0000"
//   cheat1_enable = false
//
// Lines end in LF.  Code lines are joined by "+", each with one blank
// inside: the one form every core and DuckStation's importer read.  A value
// cannot hold a double quote, which would end it: a description's double
// quotes are written as single quotes.  A cheat that is on in the file it
// comes from is on here too ("_enable = true"); RetroArch turns it on when
// the game loads only if the user asks it to.  A cheat's group goes before
// its name (cheatName), and its other details have no place here.  Left
// out: a cheat with a value to choose (?), with more code lines than
// Beetle PSX reads, or with a value of 8 digits: Beetle PSX counts only
// tokens of 12 digits, an address and a 4-digit value, and PCSX-ReARMed
// reads two words of 8 and 4 digits, so that under RetroArch a cheat it
// fails to read would turn off every cheat after it.

#include <cstddef>
#include <string>

#include "export/cheat_choices.h"
#include "export/export_formats.h"

namespace merivane {

namespace {

class RetroArchFile final : public CheatFileFormat {
 public:
  // Beetle PSX reads at most 64 words of a cheat: 32 code lines.
  static constexpr std::size_t kMaxCodeLines = 32;

  LeftOut check(const Cheat& cheat) const override;
  void write(std::string_view listName, std::string_view title,
             const std::vector<const Cheat*>& kept,
             std::string* file) const override;
};

LeftOut RetroArchFile::check(const Cheat& cheat) const {
  for (const CodeWords& code : cheat.codes) {
    if (chosenDigits(code).count > 0) {
      return {"a value to choose (?) is not read by RetroArch's cores",
              code.line};
    }
  }
  if (cheat.codes.size() > kMaxCodeLines) {
    return {"more than 32 code lines, which Beetle PSX does not read", 0};
  }
  for (const CodeWords& code : cheat.codes) {
    if (code.valueDigits != 4) {
      // clang-format off
      return {
          "a value of 8 digits, which Beetle PSX and PCSX-ReARMed do not read",
          code.line};
      // clang-format on
    }
  }
  return {};
}

void RetroArchFile::write(std::string_view listName, std::string_view,
                          const std::vector<const Cheat*>& kept,
                          std::string* file) const {
  *file += madeByLine("#", listName);
  *file += "cheats = " + std::to_string(kept.size()) + "\n";
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const Cheat& cheat = *kept[k];
    const std::string key = "cheat" + std::to_string(k);
    std::string desc = cheatName(cheat);
    for (char& c : desc) {
      if (c == '"') c = '\'';
    }
    *file += "\n" + key + "_desc = \"" + desc + "\"\n";
    *file += key + "_code = \"";
    for (std::size_t i = 0; i < cheat.codes.size(); ++i) {
      if (i > 0) *file += '+';
      appendCode(cheat.codes[i], file);
    }
    *file +=
        "\"\n" + key + "_enable = " + (cheat.enabled ? "true" : "false") + "\n";
  }
}

// Made when the program is compiled: it holds nothing but its code.
const RetroArchFile kRetroArch;

}  // namespace

const CheatFileFormat& retroArchFormat() { return kRetroArch; }

}  // namespace merivane
