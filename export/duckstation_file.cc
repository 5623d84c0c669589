// DuckStation's cheat file:
//
//   # made by merivane from codes.txt
//
//   [Infinite Credits]
//   Type = Gameshark
//   Activation = EndFrame
//   8009C4A8 0063
//
//   [Weapons\Max Ammo]
//   Type = Gameshark
//   Activation = EndFrame
//   Description = Every weapon
//   Option = Full:255
//   Option = Half:127
//   800A1B3C 00??
//
// Lines end in LF.  A cheat's group is DuckStation's own, before a "\" in
// the name.  A name is the cheat's own name (cheatOwnName) with each "\",
// which would file the code under another group, written as "/" and a "]"
// at its end as ")"; "#" and ";" do no harm in a name, whose line is never
// cut at them.  A name that an earlier cheat of the file has in its group
// gets " (2)", " (3)"..., since DuckStation keeps only the last of two
// codes with one name.  The metadata comes before the code lines, after
// which DuckStation would read it as code: the activation, the
// description, the author, and for a value with a run of "?" the options
// and the range the user chooses it from in the emulator's cheat window
// (from 0 to the largest value of its digits, for a code list's).  A
// metadata line is cut at its last "#" or ";", so those are written as
// ",".  A cheat whose "?" are not one run, or stand in more than one code
// line, is left out.  DuckStation runs every code type, and reads values
// of 8 digits.

#include <cstddef>
#include <set>
#include <string>

#include "export/cheat_choices.h"
#include "export/export_formats.h"

namespace merivane {

namespace {

// DuckStation's largest OptionRange.
constexpr unsigned long kLargestOption = 65535;

std::string nameInFile(const Cheat& cheat) {
  std::string name = cheatOwnName(cheat);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  if (name.back() == ']') name.back() = ')';
  const std::string group = displayText(cheat.details.get().group);
  return group.empty() ? name : group + "\\" + name;
}

// Appends the metadata line "|key| = |value|", if |value| is not empty.
void appendMetadata(std::string_view key, std::string_view value,
                    std::string* file) {
  if (value.empty()) return;
  std::string text(value);
  for (char& c : text) {
    if (c == '#' || c == ';') c = ',';
  }
  *file += std::string(key) + " = " + text + "\n";
}

// The options and the range of the "?" digits of |cheat|, if it has them.
void appendChoices(const Cheat& cheat, std::string* file) {
  const CodeWords* chosen = nullptr;
  for (const CodeWords& code : cheat.codes) {
    if (chosenDigits(code).count > 0) chosen = &code;
  }
  if (chosen == nullptr) return;
  const CheatDetails& details = cheat.details.get();
  for (const CheatDetails::Option& option : details.options) {
    appendMetadata(
        "Option", displayText(option.name) + ":" + std::to_string(option.value),
        file);
  }
  if (details.hasOptionRange) {
    *file += "OptionRange = " + std::to_string(details.optionMin) + ":" +
             std::to_string(details.optionMax) + "\n";
  } else if (details.options.empty()) {
    const std::size_t digits = chosenDigits(*chosen).count;
    const unsigned long largest =
        digits >= 4 ? kLargestOption : (1ul << (4 * digits)) - 1;
    *file += "OptionRange = 0:" + std::to_string(largest) + "\n";
  }
}

class DuckStationFile final : public CheatFileFormat {
 public:
  Choices choices() const override { return Choices::Offered; }
  LeftOut check(const Cheat& cheat) const override;
  void write(std::string_view listName, std::string_view title,
             const std::vector<const Cheat*>& kept,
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

void DuckStationFile::write(std::string_view listName, std::string_view,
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
    const CheatDetails& details = cheat->details.get();
    *file += "\n[" + name + "]\nType = Gameshark\nActivation = ";
    *file += details.activation == CheatDetails::Activation::Manual
                 ? "Manual\n"
                 : "EndFrame\n";
    appendMetadata("Description", displayText(details.detail), file);
    appendMetadata("Author", displayText(details.author), file);
    appendChoices(*cheat, file);
    for (const CodeWords& code : cheat->codes) {
      appendCode(code, file);
      *file += '\n';
    }
  }
}

// Made when the program is compiled: it holds nothing but its code.
const DuckStationFile kDuckStation;

}  // namespace

const CheatFileFormat& duckStationFormat() { return kDuckStation; }

}  // namespace merivane
