// PCSX-R's cheat file, which PCSX-ReARMed's own menu reads too:
//
//   [Infinite Credits]
//   8009C4A8 0063
//   [*Always First Place]
//   800A1B3C 0001
//   800A1B3E 0000
//
// "[Name]" opens a cheat that is off, "[*Name]" one that is on; the name
// runs from after '[' (and '*') to the last ']'.  The code lines follow,
// two hex words parted by blanks.  Code lines before any name make a
// cheat with no name.

#ifndef MERIVANE_EXPORT_PCSXR_READER_H_
#define MERIVANE_EXPORT_PCSXR_READER_H_

#include <cstdint>
#include <string_view>

#include "export/cheat_file_reader.h"

namespace merivane {

class PcsxrReader final : public CheatFileReader {
 public:
  PcsxrReader(Game* game, ReadNotes* notes) : CheatFileReader(game, notes) {}

  void line(std::uint64_t number, std::string_view text) override;
  void finish() override { numberCheats(); }
};

}  // namespace merivane

#endif  // MERIVANE_EXPORT_PCSXR_READER_H_
