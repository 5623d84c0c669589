// PSEMU's cheat file, one for each list rather than for each game: the
// list converted as merivane converts it, byte for byte, in CR LF lines
// (README.md, Formats), named after the list, "LIST.cht".  It holds every
// cheat as merivane writes it, so none is left out.

#include <string>

#include "export/export_formats.h"

namespace merivane {

namespace {

class PsemuFile final : public CheatFileFormat {
 public:
  FilesOf filesOf() const override { return FilesOf::WholeList; }
  // A format of the whole list has no file of a game to hold a cheat.
  LeftOut check(const Cheat&) const override { return {}; }
  void write(std::string_view, const std::vector<const Cheat*>&,
             std::string*) const override {}
  void writeList(std::string_view converted, std::string* file) const override {
    file->append(converted);
  }
};

// Made when the program is compiled: it holds nothing but its code.
const PsemuFile kPsemu;

}  // namespace

const CheatFileFormat& psemuFormat() { return kPsemu; }

}  // namespace merivane
