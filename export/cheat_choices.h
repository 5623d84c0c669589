// A value for the user to choose ('?' digits in a code line's value),
// for a format that offers no choice: a cheat whose value has options to
// choose from (DuckStation's "Option = Name:Value") becomes a cheat for
// each option, "Max Gold (9999)", its value put into the '?' digits as a
// choice in the emulator's window puts it, lowest digit last.  A cheat
// whose '?' are not one run in one code line, or that has only a range to
// choose from, is left as it is, for the format to judge.

#ifndef MERIVANE_EXPORT_CHEAT_CHOICES_H_
#define MERIVANE_EXPORT_CHEAT_CHOICES_H_

#include "export/cheat_export.h"

namespace merivane {

// Where the digits for the user to choose ('?') stand in a value word:
// |count| of them from its digit |first| on, and whether they are one run.
struct ChosenDigits {
  std::size_t first = 0;
  std::size_t count = 0;
  bool oneRun = true;
};
ChosenDigits chosenDigits(const CodeWords& code);

// Makes a cheat of each option of each cheat of |game| that has options,
// each off, in the order of the options; notes in |notes| an option whose
// value has more digits than the '?' hold, and leaves it out.
void expandChoices(Game* game, ExportNotes* notes);

}  // namespace merivane

#endif  // MERIVANE_EXPORT_CHEAT_CHOICES_H_
