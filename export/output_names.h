// The name of the one file that an input holding one game gives (a
// RetroArch, DuckStation, PCSX-R or ePSXe file), before FileNames makes it
// safe and unique.  In order:
//   1. --name, when the user gives one;
//   2. the game's name and region from a DuckStation database file's
//      header (Game::title): "Resident Evil - Director's Cut (USA)";
//   3. the input's own name, less its extension.
// DuckStation and ePSXe find a game's file by its serial, so for them an
// input named after a serial keeps it, ahead of that order: DuckStation's
// file takes the input's name as it stands, hash included
// ("SLUS-00594_E0562CA25BF7F417"), and ePSXe's is named as ePSXe names it
// ("SLUS-00551" becomes "SLUS_005.51").

#ifndef MERIVANE_EXPORT_OUTPUT_NAMES_H_
#define MERIVANE_EXPORT_OUTPUT_NAMES_H_

#include <string>
#include <string_view>

#include "export/cheat_export.h"

namespace merivane {

// How a format finds a game's file.
enum class SerialNaming { ByTitle, DuckStation, Epsxe };

// The serial that |stem|, a file's name less its extension, is named
// after, as "SLUS-00551", and after it what DuckStation's name adds
// ("_E0562CA25BF7F417"); false for a name of no serial.  Both
// DuckStation's names and ePSXe's ("SLUS_005.51") are read.
bool serialNamed(std::string_view stem, std::string* serial,
                 std::string* suffix);

// ePSXe's name of the game of |serial| ("SLUS-00551"): "SLUS_005.51".
std::string epsxeName(std::string_view serial);

// |inputName|, a file's name without its folders, less its extension.
std::string_view stemOf(std::string_view inputName);

// The title the file of |game|, read from the input |inputName|, is named
// by, for FileNames::claim; |nameOption| is --name's value, or empty.
std::string outputTitle(std::string_view nameOption, const Game& game,
                        std::string_view inputName, SerialNaming naming);

}  // namespace merivane

#endif  // MERIVANE_EXPORT_OUTPUT_NAMES_H_
