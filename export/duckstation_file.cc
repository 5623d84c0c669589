// DuckStation's cheat file:
//
//   # made by merivane from codes.txt
//
//   [Infinite Credits]
//   Type = Gameshark
//   Activation = EndFrame
//   8009C4A8 0063
//
//   [Level Select]
//   Type = Gameshark
//   Activation = EndFrame
//   OptionRange = 0:255
//   800A1B3C 00??
//
// Lines end in LF.  A name is the cheat's name (cheatName) with each "\",
// which would file the code under a group, written as "/" and a "]" at its
// end as ")"; "#" and ";" do no harm in a name, whose line is never cut at
// them.  A name that an earlier cheat of the file has gets " (2)", " (3)"...,
// since DuckStation keeps only the last of two codes with one name.  A
// value with a run of "?" lets the user choose it in the emulator's cheat
// window, from 0 to the largest value of its digits; a cheat whose "?" are
// not one run, or stand in more than one code line, is left out.

#include <cstddef>
#include <set>
#include <string>

#include "export/export_formats.h"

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

class DuckStationFile final : public CheatFileFormat {
 public:
  LeftOut check(const Cheat& cheat) const override;
  void write(std::string_view listName, const std::vector<const Cheat*>& kept,
             std::string* file) const override;
};

LeftOut DuckStationFile::check(const Cheat& cheat) const {
  const CodeWords* chosen = nullptr;
  for (const CodeWords& code : cheat.codes) {
    const ChosenDigits digits = chosenDigits(code);
    if (digits.count == 0) continue;
    if (!digits.oneRun) {
      return {"the ? of a value to choose are not side by side", code.line};
    }
    if (chosen != nullptr) {
      return {"more than one code line has a value to choose (?)", code.line};
    }
    chosen = &code;
  }
  return {};
}

void DuckStationFile::write(std::string_view listName,
                            const std::vector<const Cheat*>& kept,
                            std::string* file) const {
  *file += madeByLine("#", listName);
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

// Made when the program is compiled: it holds nothing but its code.
const DuckStationFile kDuckStation;

}  // namespace

const CheatFileFormat& duckStationFormat() { return kDuckStation; }

}  // namespace merivane
