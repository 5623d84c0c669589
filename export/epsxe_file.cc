// ePSXe's cheat file, as DuckStation's importer reads it:
//
//   ; made by merivane from codes.txt
//   #Infinite Credits
//   8009C4A8 0063
//   #Always First Place
//   800A1B3C 0001
//   800A1B3E 0000
//
// "#Name" opens a cheat and its code lines follow, two hex words each;
// ";" starts a comment wherever it stands, so a ";" in a name is written as
// ",".  No line is blank.  Lines end in LF.  A cheat's group goes before
// its name (cheatName).  A cheat with a value to choose (?) is left out:
// ePSXe has no way to choose it; and one with a value of 8 digits, since
// the format is known only as two words of 8 and 4 digits.  The files are
// named as ePSXe names them, "SLUS_005.51.txt" (output_names.h).

#include <string>

#include "export/cheat_choices.h"
#include "export/export_formats.h"

namespace merivane {

namespace {

class EpsxeFile final : public CheatFileFormat {
 public:
  std::string_view extension() const override { return ".txt"; }
  LeftOut check(const Cheat& cheat) const override;
  void write(std::string_view listName, std::string_view title,
             const std::vector<const Cheat*>& kept,
             std::string* file) const override;
};

LeftOut EpsxeFile::check(const Cheat& cheat) const {
  for (const CodeWords& code : cheat.codes) {
    if (chosenDigits(code).count > 0) {
      return {"a value to choose (?) is not read by ePSXe", code.line};
    }
    if (code.valueDigits != 4) {
      return {"a value of 8 digits, which ePSXe does not read", code.line};
    }
  }
  return {};
}

void EpsxeFile::write(std::string_view listName, std::string_view,
                      const std::vector<const Cheat*>& kept,
                      std::string* file) const {
  *file += madeByLine(";", listName);
  for (const Cheat* cheat : kept) {
    std::string name = cheatName(*cheat);
    for (char& c : name) {
      if (c == ';') c = ',';
    }
    *file += "#" + name + "\n";
    for (const CodeWords& code : cheat->codes) {
      appendCode(code, file);
      *file += '\n';
    }
  }
}

// Made when the program is compiled: it holds nothing but its code.
const EpsxeFile kEpsxe;

}  // namespace

const CheatFileFormat& epsxeFormat() { return kEpsxe; }

}  // namespace merivane
