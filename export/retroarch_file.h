// RetroArch's cheat file, as its cores read it (Beetle PSX, PCSX-ReARMed,
// SwanStation):
//
//   # made by merivane from codes.txt
//   cheats = 2
//
//   cheat0_desc = "Infinite Credits"
//   cheat0_code = "8009C4A8 0063"
//   cheat0_enable = false
//
//   cheat1_desc = "Always First Place"
//   cheat1_code = "800A1B3C 0001+800A1B3E 0000"
//   cheat1_enable = false
//
// Lines end in LF.  Code lines are joined by "+", each with one blank
// inside: the one form every core and DuckStation's importer read.  A value
// cannot hold a double quote, which would end it: a description's double
// quotes are written as single quotes.  A cheat with a value to choose (?)
// or with more code lines than Beetle PSX reads is left out.

#ifndef MERIVANE_EXPORT_RETROARCH_FILE_H_
#define MERIVANE_EXPORT_RETROARCH_FILE_H_

#include <cstddef>

#include "export/cheat_export.h"

namespace merivane {

class RetroArchFile final : public CheatFileFormat {
 public:
  // Beetle PSX reads at most 64 words of a cheat: 32 code lines.
  static constexpr std::size_t kMaxCodeLines = 32;

  LeftOut check(const Cheat& cheat) const override;
  void write(std::string_view listName, const std::vector<const Cheat*>& kept,
             std::string* file) const override;
};

}  // namespace merivane

#endif  // MERIVANE_EXPORT_RETROARCH_FILE_H_
