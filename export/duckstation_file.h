// DuckStation's cheat file:
//
//   # made by merivane from codes.txt
//
//   [Infinite Credits]
//   Type = Gameshark
//   Activation = EndFrame
//   8009C4A8 0063
//
//   [Level Select]
//   Type = Gameshark
//   Activation = EndFrame
//   OptionRange = 0:255
//   800A1B3C 00??
//
// Lines end in LF.  A name is the cheat's name (cheatName) with each "\",
// which would file the code under a group, written as "/" and a "]" at its
// end as ")"; "#" and ";" do no harm in a name, whose line is never cut at
// them.  A name that an earlier cheat of the file has gets " (2)", " (3)"...,
// since DuckStation keeps only the last of two codes with one name.  A
// value with a run of "?" lets the user choose it in the emulator's cheat
// window, from 0 to the largest value of its digits; a cheat whose "?" are
// not one run, or stand in more than one code line, is left out.

#ifndef MERIVANE_EXPORT_DUCKSTATION_FILE_H_
#define MERIVANE_EXPORT_DUCKSTATION_FILE_H_

#include "export/cheat_export.h"

namespace merivane {

class DuckStationFile final : public CheatFileFormat {
 public:
  LeftOut check(const Cheat& cheat) const override;
  void write(std::string_view listName, const std::vector<const Cheat*>& kept,
             std::string* file) const override;
};

}  // namespace merivane

#endif  // MERIVANE_EXPORT_DUCKSTATION_FILE_H_
