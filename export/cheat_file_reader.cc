/*
 * Picks the reader for a cheat file's format, feeds it the file line by line, and gives the
 * readers their shared steps for building cheats. Lines flow from readLines into the chosen
 * reader, which opens cheats in the shared game and appends codes to them. Notes go out
 * separately, worded by readNoteText. A cheat's first unreadable code line empties it for good,
 * but the cheat stays in the list with that line recorded.
 */
#include "export/cheat_file_reader.h"

#include "export/duckstation_reader.h"
#include "export/epsxe_reader.h"
#include "export/pcsxr_reader.h"
#include "export/retroarch_reader.h"

namespace merivane {

std::string readNoteText(ReadNote why, std::string_view cheat) {
  // Built for every note, though only the cheat notes use it; for a line or file note the name is
  // usually empty.
  const std::string leftOut = "cheat \"" + std::string(cheat) + "\" left out: ";
  switch (why) {
    case ReadNote::NotOfTheFormat:
      return "line ignored: it is none of the format's lines";
    case ReadNote::NoCheatOpen:
      return "line ignored: it comes before any cheat's name";
    case ReadNote::EmptyName:
      return "line ignored: a cheat's name is empty";
    case ReadNote::UnknownKey:
      return "line ignored: a key that DuckStation does not read";
    case ReadNote::BadOption:
      // clang-format off
      return "line ignored: an option or a range of values that does not read";
      // clang-format on
    case ReadNote::UnknownActivation:
      return "line ignored: the activation is neither EndFrame nor Manual";
    case ReadNote::HandledByRetroArch:
      // clang-format off
      return leftOut +
             "RetroArch applies it itself, from an address and a value, and it has no code";
      // clang-format on
    case ReadNote::ReplacedByLater:
      return leftOut + "a later cheat of the same name replaces it";
    case ReadNote::NotGameshark:
      return leftOut + "its type is not Gameshark";
    case ReadNote::NoCheatCount:
      return "no cheat is read: the file has no \"cheats = N\"";
  }
  return "";
}

Cheat& CheatFileReader::openCheat(std::uint64_t line,
                                  std::string_view description) {
  Cheat cheat;
  cheat.line = line;
  // A longer name is cut but still exceeds kMaxTextBytes, so its excess length stays detectable.
  // The cut counts bytes and may split a multi-byte character.
  cheat.description = std::string(description.substr(0, kMaxTextBytes + 4));
  game_->cheats.push_back(std::move(cheat));
  // Adding another cheat may move the stored ones, so use this reference only until the next
  // openCheat.
  return game_->cheats.back();
}

void CheatFileReader::takeCode(Cheat* cheat, std::string_view text,
                               std::uint64_t line, CodeSeparator separator) {
  // Codes after a bad line are dropped unread; otherwise the emptied cheat would fill up again
  // with part of its codes.
  if (cheat->badCodeLine != 0) return;
  CodeWords words;
  if (readCodeWords(text, separator, line, &words)) {
    cheat->codes.push_back(words);
    return;
  }
  badCode(cheat, line);
}

void CheatFileReader::badCode(Cheat* cheat, std::uint64_t line) {
  // Zero means no bad line, so this relies on line numbers starting at 1. The first bad line is
  // the one kept.
  if (cheat->badCodeLine != 0) return;
  // The cheat is left out: its codes need no more room.
  cheat->badCodeLine = line;
  cheat->codes.clear();
  cheat->codes.shrink_to_fit();
}

// Numbers come from position alone, so call this after any removal or reordering: dropping the
// second of three cheats leaves 1 and 2.
void CheatFileReader::numberCheats() {
  for (std::size_t i = 0; i < game_->cheats.size(); ++i) {
    game_->cheats[i].number = i + 1;
  }
}

LinesStatus readCheatFile(InputFormat format, TextLineReader* reader,
                          Game* game, ReadNotes* notes) {
  RetroArchReader retroArch(game, notes);
  DuckStationReader duckStation(game, notes);
  PcsxrReader pcsxr(game, notes);
  EpsxeReader epsxe(game, notes);
  CheatFileReader* chosen = &duckStation;
  switch (format) {
    // CodeList is outside this function's contract; naming it keeps the switch complete, and it
    // would be read as DuckStation's.
    case InputFormat::CodeList:
    case InputFormat::DuckStation:
      break;
    case InputFormat::RetroArch:
      chosen = &retroArch;
      break;
    case InputFormat::Pcsxr:
      chosen = &pcsxr;
      break;
    case InputFormat::Epsxe:
      chosen = &epsxe;
      break;
  }
  const LinesStatus status = readLines(reader, chosen);
  // After a failed read, finish() is skipped and the game may hold the cheats gathered so far.
  if (status == LinesStatus::Ok) chosen->finish();
  return status;
}

void CheatFileReader::takeCodeLine(std::uint64_t line, std::string_view text) {
  if (!codeShaped(text)) {
    note(line, ReadNote::NotOfTheFormat);
    return;
  }
  if (game_->cheats.empty()) openCheat(line, "");
  takeCode(&game_->cheats.back(), text, line, CodeSeparator::Blanks);
}

}  // namespace merivane
