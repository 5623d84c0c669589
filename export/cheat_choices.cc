#include "export/cheat_choices.h"

#include <algorithm>
#include <string>

namespace merivane {

namespace {

constexpr std::string_view kOptionTooLarge =
    "the value of this option does not fit in the digits to choose (?)";

// The one code line of |codes| whose value holds digits to choose, in one
// run, and where they stand; null if no line or more than one holds them,
// or they are not one run.
const CodeWords* chosenLine(const std::vector<CodeWords>& codes,
                            ChosenDigits* digits) {
  const CodeWords* line = nullptr;
  for (const CodeWords& code : codes) {
    const ChosenDigits chosen = chosenDigits(code);
    if (chosen.count == 0) continue;
    if (line != nullptr || !chosen.oneRun) return nullptr;
    line = &code;
    *digits = chosen;
  }
  return line;
}

// Puts |value| into the |digits| of |code|, its lowest digit last, as a
// choice in the emulator's window would; false if it has more digits.
bool putChosenValue(std::uint32_t value, const ChosenDigits& digits,
                    CodeWords* code) {
  if (digits.count < 8 && (value >> (4 * digits.count)) != 0) return false;
  constexpr std::string_view kHex = "0123456789ABCDEF";
  for (std::size_t i = digits.count; i-- > 0;) {
    const std::size_t at = digits.first + i;
    char& digit =
        at < sizeof code->value ? code->value[at] : code->valueRest[at - 4];
    digit = kHex[value & 0xF];
    value >>= 4;
  }
  return true;
}

}  // namespace

ChosenDigits chosenDigits(const CodeWords& code) {
  const std::string value = valueText(code);
  ChosenDigits chosen;
  const std::size_t first = value.find(kChosenDigit);
  if (first == std::string::npos) return chosen;
  const std::size_t last = value.rfind(kChosenDigit);
  chosen.first = first;
  chosen.count = last - first + 1;
  chosen.oneRun = value.find_first_not_of(kChosenDigit, first) > last;
  return chosen;
}

void expandChoices(Game* game, ExportNotes* notes) {
  const auto expands = [](const Cheat& cheat) {
    return !cheat.details.get().options.empty();
  };
  // A code list's cheats have no options: its games pass as they are.
  if (std::none_of(game->cheats.begin(), game->cheats.end(), expands)) return;
  std::vector<Cheat> cheats;
  for (Cheat& cheat : game->cheats) {
    ChosenDigits digits;
    const CodeWords* line = chosenLine(cheat.codes, &digits);
    if (!expands(cheat) || line == nullptr || cheat.badCodeLine != 0) {
      cheats.push_back(std::move(cheat));
      continue;
    }
    const std::size_t index = static_cast<std::size_t>(line - &cheat.codes[0]);
    for (const CheatDetails::Option& option : cheat.details.get().options) {
      std::string shown = displayText(option.name);
      if (shown.empty()) shown = std::to_string(option.value);
      Cheat one;
      one.line = cheat.line;
      one.number = cheat.number;
      one.description = cheatOwnName(cheat) + " (" + shown + ")";
      one.codes = cheat.codes;
      one.details = cheat.details;
      CheatDetails& details = one.details.edit();
      details.options.clear();
      details.hasOptionRange = false;
      if (!putChosenValue(option.value, digits, &one.codes[index])) {
        notes->cheatLeftOut(cheat.line, cheatName(one), kOptionTooLarge);
        continue;
      }
      cheats.push_back(std::move(one));
    }
  }
  game->cheats = std::move(cheats);
}

}  // namespace merivane
