#include "export/retroarch_file.h"

#include <string>

namespace merivane {

LeftOut RetroArchFile::check(const Cheat& cheat) const {
  for (const CodeWords& code : cheat.codes) {
    if (std::string_view(code.value, sizeof code.value).find('?') !=
        std::string_view::npos) {
      return {LeftOutBecause::ChosenValue, code.line};
    }
  }
  if (cheat.codes.size() > kMaxCodeLines) {
    return {LeftOutBecause::TooManyCodeLines, 0};
  }
  return {};
}

void RetroArchFile::write(std::string_view listName,
                          const std::vector<const Cheat*>& kept,
                          std::string* file) const {
  *file += madeByLine(listName);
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

}  // namespace merivane
