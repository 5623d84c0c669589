#include "export/duckstation_file.h"

#include <cstddef>
#include <set>
#include <string>

namespace merivane {

namespace {

// Where the "?" of a value stand: |count| of them from |first| on.
struct ChosenDigits {
  std::size_t first = 0;
  std::size_t count = 0;
  bool oneRun = true;
};

ChosenDigits chosenDigits(const CodeWords& code) {
  const std::string_view value(code.value, sizeof code.value);
  ChosenDigits chosen;
  const std::size_t first = value.find('?');
  if (first == std::string_view::npos) return chosen;
  const std::size_t last = value.rfind('?');
  chosen.first = first;
  chosen.count = last - first + 1;
  chosen.oneRun = value.substr(first, chosen.count).find_first_not_of('?') ==
                  std::string_view::npos;
  return chosen;
}

std::string nameInFile(const Cheat& cheat) {
  std::string name = cheatName(cheat);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  if (name.back() == ']') name.back() = ')';
  return name;
}

}  // namespace

LeftOut DuckStationFile::check(const Cheat& cheat) const {
  const CodeWords* chosen = nullptr;
  for (const CodeWords& code : cheat.codes) {
    const ChosenDigits digits = chosenDigits(code);
    if (digits.count == 0) continue;
    if (!digits.oneRun) return {LeftOutBecause::ChosenValueSplit, code.line};
    if (chosen != nullptr) return {LeftOutBecause::ChosenValues, code.line};
    chosen = &code;
  }
  return {};
}

void DuckStationFile::write(std::string_view listName,
                            const std::vector<const Cheat*>& kept,
                            std::string* file) const {
  *file += madeByLine(listName);
  std::set<std::string> names;
  for (const Cheat* cheat : kept) {
    const std::string base = nameInFile(*cheat);
    std::string name = base;
    for (int copy = 2; !names.insert(name).second; ++copy) {
      name = base + " (" + std::to_string(copy) + ")";
    }
    *file += "\n[" + name + "]\nType = Gameshark\nActivation = EndFrame\n";
    for (const CodeWords& code : cheat->codes) {
      const ChosenDigits digits = chosenDigits(code);
      if (digits.count > 0) {
        const unsigned long largest = (1ul << (4 * digits.count)) - 1;
        *file += "OptionRange = 0:" + std::to_string(largest) + "\n";
      }
    }
    for (const CodeWords& code : cheat->codes) {
      file->append(code.address, sizeof code.address);
      *file += ' ';
      file->append(code.value, sizeof code.value);
      *file += '\n';
    }
  }
}

}  // namespace merivane
