// The formats an export writes, one row each.  Everything that names the
// formats takes them from this table: merivane-export's --to, its help and
// its errors, --list-formats (which the scripts and the package read), the
// page, the tests and the fuzz target.  A format's own rules (its writer,
// what it can hold, its words for what it cannot) stand in its own file,
// export/NAME_file.cc, NAME being its row's name.

#ifndef MERIVANE_EXPORT_EXPORT_FORMATS_H_
#define MERIVANE_EXPORT_EXPORT_FORMATS_H_

#include <string>
#include <string_view>

#include "export/cheat_export.h"
#include "export/code_types.h"
#include "export/output_names.h"

namespace merivane {

// Each format's writer, in its own file.
const CheatFileFormat& retroArchFormat();
const CheatFileFormat& duckStationFormat();
const CheatFileFormat& pcsxrFormat();
const CheatFileFormat& epsxeFormat();
const CheatFileFormat& psemuFormat();

struct ExportFormatRow {
  std::string_view name;   // as --to and the page give it, in lower case
  std::string_view title;  // as the emulator calls itself
  std::string_view about;  // --help's words for it, after its name
  const CheatFileFormat& (*writer)();
  // The engines that run its files' codes: each cheat written with a code
  // type that one of them does not run is noted (input_export.h).
  Engines targets;
  // How the emulator finds a game's file: by its title, or by its serial
  // (output_names.h).
  SerialNaming naming;
  // The reader of the format's files as code lists comes here, last, so
  // that a row without one leaves it out.
};

// In the order --help and the page show them.
inline constexpr ExportFormatRow kExportFormats[] = {
    {"retroarch", "RetroArch",
     "RetroArch, for Beetle PSX, PCSX-ReARMed, SwanStation", retroArchFormat,
     kRetroArchCores, SerialNaming::ByTitle},
    {"duckstation", "DuckStation", "DuckStation, for its cheat window's Import",
     duckStationFormat, kDuckStationEngine, SerialNaming::DuckStation},
    // PCSX-R's engine is PCSX-ReARMed's.
    {"pcsxr", "PCSX-R", "PCSX-R, and PCSX-ReARMed's own menu", pcsxrFormat,
     kPcsxRearmedEngine, SerialNaming::ByTitle},
    // Which types ePSXe and PSEMU's plugins run is not known: none is noted.
    {"epsxe", "ePSXe", "ePSXe", epsxeFormat, 0, SerialNaming::Epsxe},
    {"psemu", "PSEMU", "PSEMU, one file for each list, as merivane's",
     psemuFormat, 0, SerialNaming::ByTitle},
};

// |name| (NUL-ended: bytes, or the wide characters of Windows' command
// line) with its ASCII letters in lower case, in |*ascii|, as the tables
// of names compare it; false if it is not all ASCII, when it names nothing
// of them.
template <typename Char>
bool lowerAscii(const Char* name, std::string* ascii) {
  for (; *name != Char(0); ++name) {
    if (*name < Char(1) || *name > Char(0x7F)) return false;
    const char c = static_cast<char>(*name);
    ascii->push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a')
                                          : c);
  }
  return true;
}

// The row whose name is |name| in any case of its ASCII letters
// (lowerAscii), or null.
template <typename Char>
const ExportFormatRow* exportFormatNamed(const Char* name) {
  std::string lower;
  if (!lowerAscii(name, &lower)) return nullptr;
  for (const ExportFormatRow& row : kExportFormats) {
    if (row.name == lower) return &row;
  }
  return nullptr;
}

// The row whose writer is |format|, or null.
const ExportFormatRow* exportFormatOf(const CheatFileFormat* format);

// The formats' names, as a usage error lists them: "the formats are
// retroarch, duckstation, ...".
std::string exportFormatChoices();

// A line for each format, its name, a tab and its title, as
// merivane-export --list-formats prints them for scripts.
std::string exportFormatListing();

}  // namespace merivane

#endif  // MERIVANE_EXPORT_EXPORT_FORMATS_H_
