// ePSXe's cheat file, as DuckStation's importer reads it:
//
//   #Infinite Credits
//   8009C4A8 0063
//   ; a comment
//   #Always First Place
//   800A1B3C 0001
//   800A1B3E 0000
//
// A line "#Name" opens a cheat, the code lines follow, two hex words
// parted by blanks, and ';' starts a comment, wherever it stands.  Code
// lines before any name make a cheat with no name.

#ifndef MERIVANE_EXPORT_EPSXE_READER_H_
#define MERIVANE_EXPORT_EPSXE_READER_H_

#include <cstdint>
#include <string_view>

#include "export/cheat_file_reader.h"

namespace merivane {

class EpsxeReader final : public CheatFileReader {
 public:
  EpsxeReader(Game* game, ReadNotes* notes) : CheatFileReader(game, notes) {}

  void line(std::uint64_t number, std::string_view text) override;
  void finish() override { numberCheats(); }
};

}  // namespace merivane

#endif  // MERIVANE_EXPORT_EPSXE_READER_H_
