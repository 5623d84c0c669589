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
// ",".  No line is blank.  Lines end in LF.  A cheat with a value to
// choose (?) is left out: ePSXe has no way to choose it.

#include <string>

#include "export/export_formats.h"

namespace merivane {

namespace {

class EpsxeFile final : public CheatFileFormat {
 public:
  LeftOut check(const Cheat& cheat) const override;
  void write(std::string_view listName, const std::vector<const Cheat*>& kept,
             std::string* file) const override;
};

LeftOut EpsxeFile::check(const Cheat& cheat) const {
  for (const CodeWords& code : cheat.codes) {
    if (std::string_view(code.value, sizeof code.value).find('?') !=
        std::string_view::npos) {
      return {"a value to choose (?) is not read by ePSXe", code.line};
    }
  }
  return {};
}

void EpsxeFile::write(std::string_view listName,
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
      file->append(code.address, sizeof code.address);
      *file += ' ';
      file->append(code.value, sizeof code.value);
      *file += '\n';
    }
  }
}

// Made when the program is compiled: it holds nothing but its code.
const EpsxeFile kEpsxe;

}  // namespace

const CheatFileFormat& epsxeFormat() { return kEpsxe; }

}  // namespace merivane
