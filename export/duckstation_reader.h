// DuckStation's cheat file (duckstation_file.h shows one), its database's
// files too, read as DuckStation reads them:
//   - lines stripped of blanks; empty lines skipped; a line that begins
//     with '#' or ';' a comment;
//   - "[Name]" opens a code: '[' first, ']' last, the name stripped; an
//     empty name is refused; "[Group\Name]" files it under a group;
//   - of two codes of one name, the later replaces the earlier;
//   - on any other line the text from the last '#' or ';' on is cut off;
//     a line with '=' is metadata: Type (Gameshark), Activation (EndFrame
//     or Manual), Description, Author, "Option = Name:Value" (decimal, or
//     "0x" hex, "0b" binary), "OptionRange = min:max" (decimal, max above
//     min, at most 65535);
//   - a body line: an address word, any bytes that are no hex digits, a
//     value word, 8 digits for the 32-bit types (code_types.h); a code with
//     a line that does not read, or with metadata after a code line (which
//     DuckStation reads as a code line), is refused whole;
//   - a database file's header comment,
//     "; [ Name (Region) (Year) (Publisher) {SERIAL} <short name> ]",
//     gives the game's title, "Name (Region)", and its serial.
// Which codes are on DuckStation keeps in its settings: none is on here.

#ifndef MERIVANE_EXPORT_DUCKSTATION_READER_H_
#define MERIVANE_EXPORT_DUCKSTATION_READER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "export/cheat_file_reader.h"

namespace merivane {

// Reads a database header comment, |comment| with its ';', into the
// game's name and region and its serial; false if it is no header.
bool readDatabaseHeader(std::string_view comment, std::string* title,
                        std::string* serial);

class DuckStationReader final : public CheatFileReader {
 public:
  DuckStationReader(Game* game, ReadNotes* notes)
      : CheatFileReader(game, notes) {}

  void line(std::uint64_t number, std::string_view text) override;
  void finish() override;

 private:
  void nameLine(std::uint64_t number, std::string_view text);
  void metadata(std::uint64_t number, std::string_view key,
                std::string_view value);
  // The cheat open is over: one of another type than Gameshark goes.
  void closeCheat();

  bool open_ = false;          // a code is open: the last of game_->cheats
  bool contentSeen_ = false;   // a line that is no comment has come
  bool notGameshark_ = false;  // of the code open
};

}  // namespace merivane

#endif  // MERIVANE_EXPORT_DUCKSTATION_READER_H_
