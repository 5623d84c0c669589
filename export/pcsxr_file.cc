// PCSX-R's cheat file, which PCSX-ReARMed's own menu reads too:
//
//   [Infinite Credits]
//   8009C4A8 0063
//   [Always First Place]
//   800A1B3C 0001
//   800A1B3E 0000
//
// "[Name]" opens a cheat that is off and "[*Name]" one that is on, as it
// is in the file it comes from (a code list's are all off, for the user to
// turn on), and its code lines follow, two hex words each.  A cheat's
// group goes before its name (cheatName).  The file holds nothing else: the
// format has no comment, so no line names the list.  Lines end in LF.  A name
// holds no
// "]", which would end it early, nor a "[", written as ")" and "(", and
// does not begin with "*", which would turn the cheat on: that is dropped.
// PCSX-R runs a value as it stands, so a cheat with a value to choose (?)
// is left out; and one with a value of 8 digits, since PCSX-R's engine
// runs no 32-bit type and reads two words of 8 and 4 digits.

#include <string>

#include "export/cheat_choices.h"
#include "export/export_formats.h"

namespace merivane {

namespace {

class PcsxrFile final : public CheatFileFormat {
 public:
  LeftOut check(const Cheat& cheat) const override;
  void write(std::string_view listName, std::string_view title,
             const std::vector<const Cheat*>& kept,
             std::string* file) const override;
};

std::string nameInFile(const Cheat& cheat) {
  std::string name = cheatName(cheat);
  for (char& c : name) {
    if (c == ']') c = ')';
    if (c == '[') c = '(';
  }
  const std::size_t start = name.find_first_not_of("* ");
  if (start == std::string::npos) return unnamedCheat(cheat.number);
  return name.substr(start);
}

LeftOut PcsxrFile::check(const Cheat& cheat) const {
  for (const CodeWords& code : cheat.codes) {
    if (chosenDigits(code).count > 0) {
      return {"a value to choose (?) is not read by PCSX-R", code.line};
    }
    if (code.valueDigits != 4) {
      return {"a value of 8 digits, which PCSX-R does not read", code.line};
    }
  }
  return {};
}

void PcsxrFile::write(std::string_view, std::string_view,
                      const std::vector<const Cheat*>& kept,
                      std::string* file) const {
  for (const Cheat* cheat : kept) {
    *file += (cheat->enabled ? "[*" : "[") + nameInFile(*cheat) + "]\n";
    for (const CodeWords& code : cheat->codes) {
      appendCode(code, file);
      *file += '\n';
    }
  }
}

// Made when the program is compiled: it holds nothing but its code.
const PcsxrFile kPcsxr;

}  // namespace

const CheatFileFormat& pcsxrFormat() { return kPcsxr; }

}  // namespace merivane
