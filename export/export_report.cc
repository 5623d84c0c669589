#include "export/export_report.h"

#include <algorithm>

#include "run/ignored_reason.h"

namespace merivane {

namespace {

// "1 file written", "2 files written".
std::string counted(std::uint64_t count, std::string_view one,
                    std::string_view many, std::string_view what) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many) +
         " " + std::string(what);
}

}  // namespace

std::string listFailureText(ListFailure failure, std::string_view reason) {
  std::string text;
  switch (failure) {
    case ListFailure::CantOpen:
      text = ": cannot open the list";
      break;
    case ListFailure::CantRead:
      text = ": cannot read the list";
      break;
    case ListFailure::NameForManyGames:
      // clang-format off
      text =
          ": --name names the file of a list of one game, and this list has more: no file written";
      // clang-format on
      break;
  }
  if (!reason.empty()) text += ": " + std::string(reason);
  return text + "\n";
}

void ListReport::lineIgnored(std::uint64_t lineNumber,
                             std::string_view firstPiece, IgnoredBecause why) {
  // A blank line is no one's concern.
  if (reasonInBrief(why).empty()) return;
  runNotes_.ignoredLine(lineNumber, firstPiece, why);
  ++linesIgnored_;
}

void ListReport::cheatLeftOut(std::uint64_t lineNumber, std::string_view name,
                              std::string_view why) {
  if (++cheatsLeftOut_ > kShownNotes) return;
  cheats_.push_back({lineNumber, ":" + std::to_string(lineNumber) +
                                     ": cheat \"" + std::string(name) +
                                     "\" left out: " + std::string(why) +
                                     "\n"});
}

void ListReport::gameLeftOut(std::uint64_t lineNumber, std::string_view title) {
  if (++gamesLeftOut_ > kShownNotes) return;
  // clang-format off
  games_.push_back({lineNumber, ":" + std::to_string(lineNumber) + ": game \"" +
                                    std::string(title) +
                                    "\" left out: it has no cheat that the format can hold\n"});
  // clang-format on
}

void ListReport::noted(std::uint64_t line, std::string_view text,
                       NoteAbout about) {
  if (about == NoteAbout::Input) {
    inputNotes_.push_back(": " + std::string(text) + "\n");
    return;
  }
  const std::string note =
      ":" + std::to_string(line) + ": " + std::string(text) + "\n";
  if (about == NoteAbout::CheatLeftOut) {
    if (++cheatsLeftOut_ <= kShownNotes) cheats_.push_back({line, note});
    return;
  }
  // A cheat written all the same, with a note of what an engine does not
  // run: shown with the cheats, counted as neither left out nor ignored.
  if (about == NoteAbout::CheatWritten) {
    if (++cheatsNoted_ <= kShownNotes) cheats_.push_back({line, note});
    return;
  }
  ++linesIgnored_;
  if (++readLinesIgnored_ <= kShownNotes) readLines_.push_back({line, note});
}

std::vector<std::string> ListReport::notes() const {
  std::vector<LineNote> lines;
  std::vector<std::string> rest;
  NoteText text;
  // Only a code list is converted on its way, and has merivane's notes.
  const bool codeList = converted_.came() || runNotes_.notAList();
  for (std::size_t i = 0; codeList && runNotes_.note(i, &text); ++i) {
    const std::uint64_t line = runNotes_.lineOf(i);
    if (line != 0) {
      lines.push_back({line, std::string(text.text())});
    } else {
      rest.push_back(std::string(text.text()));
    }
  }
  // An empty list, or no text at all: that note alone, as merivane's.
  if (runNotes_.notAList()) return rest;
  // What detection says of the input comes first.
  rest.insert(rest.begin(), inputNotes_.begin(), inputNotes_.end());
  // Of notes on one line, the conversion's come first, as it read them.
  lines.insert(lines.end(), readLines_.begin(), readLines_.end());
  lines.insert(lines.end(), cheats_.begin(), cheats_.end());
  lines.insert(lines.end(), games_.begin(), games_.end());
  // By line, and on one line in the order gathered.  std::stable_sort
  // would take its buffer from the C++ library's nothrow operator new,
  // which brings the library's exceptions into the program.
  std::vector<std::size_t> order(lines.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&lines](std::size_t a, std::size_t b) {
    return lines[a].line != lines[b].line ? lines[a].line < lines[b].line
                                          : a < b;
  });
  std::vector<std::string> all;
  for (std::size_t i : order) all.push_back(lines[i].text);
  all.insert(all.end(), rest.begin(), rest.end());
  if (cheatsLeftOut_ > kShownNotes) {
    all.push_back(": " + counted(cheatsLeftOut_ - kShownNotes, "more cheat",
                                 "more cheats", "left out\n"));
  }
  if (readLinesIgnored_ > kShownNotes) {
    all.push_back(": " + counted(readLinesIgnored_ - kShownNotes, "more line",
                                 "more lines", "ignored\n"));
  }
  if (gamesLeftOut_ > kShownNotes) {
    all.push_back(": " + counted(gamesLeftOut_ - kShownNotes, "more game",
                                 "more games", "left out\n"));
  }
  return all;
}

std::string runCountText(std::uint64_t filesWritten, std::uint64_t filesKept,
                         std::uint64_t cheatsLeftOut,
                         std::uint64_t linesIgnored) {
  std::string text = counted(filesWritten, "file", "files", "written");
  if (filesKept > 0) text += "; " + counted(filesKept, "file", "files", "kept");
  text += "; " + counted(cheatsLeftOut, "cheat", "cheats", "left out");
  text += "; " + counted(linesIgnored, "line", "lines", "ignored");
  return text + "\n";
}

}  // namespace merivane
