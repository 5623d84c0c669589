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
// quotes are written as single quotes.  A cheat with a value to choose (?)
// or with more code lines than Beetle PSX reads is left out.

#include <cstddef>
#include <string>

#include "export/export_formats.h"

namespace merivane {

namespace {

class RetroArchFile final : public CheatFileFormat {
 public:
  // Beetle PSX reads at most 64 words of a cheat: 32 code lines.
  static constexpr std::size_t kMaxCodeLines = 32;

  LeftOut check(const Cheat& cheat) const override;
  void write(std::string_view listName, const std::vector<const Cheat*>& kept,
             std::string* file) const override;
};

LeftOut RetroArchFile::check(const Cheat& cheat) const {
  for (const CodeWords& code : cheat.codes) {
    if (std::string_view(code.value, sizeof code.value).find('?') !=
        std::string_view::npos) {
      return {"a value to choose (?) is not read by RetroArch's cores",
              code.line};
    }
  }
  if (cheat.codes.size() > kMaxCodeLines) {
    return {"more than 32 code lines, which Beetle PSX does not read", 0};
  }
  return {};
}

void RetroArchFile::write(std::string_view listName,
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
      const CodeWords& code = cheat.codes[i];
      if (i > 0) *file += '+';
      file->append(code.address, sizeof code.address);
      *file += ' ';
      file->append(code.value, sizeof code.value);
    }
    *file += "\"\n" + key + "_enable = false\n";
  }
}

// Made when the program is compiled: it holds nothing but its code.
const RetroArchFile kRetroArch;

}  // namespace

const CheatFileFormat& retroArchFormat() { return kRetroArch; }

}  // namespace merivane
