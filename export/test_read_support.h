// For tests: the other emulators' files read in memory, and what the
// readers made of them in a form easy to compare.

#ifndef MERIVANE_EXPORT_TEST_READ_SUPPORT_H_
#define MERIVANE_EXPORT_TEST_READ_SUPPORT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "export/cheat_file_reader.h"
#include "textfile/memory_stream.h"
#include "textfile/text_line_reader.h"

namespace merivane {
namespace testing_support {

// Every note as "LINE: text".
class CollectedNotes final : public ReadNotes {
 public:
  void noted(std::uint64_t line, std::string_view text, NoteAbout) override {
    notes.push_back(std::to_string(line) + ": " + std::string(text));
  }
  std::vector<std::string> notes;
};

struct ReadResult {
  Game game;
  std::vector<std::string> notes;
  LinesStatus status = LinesStatus::Ok;
};

// Reads |file| as |format| through a reader of |window| bytes.
inline ReadResult readAs(InputFormat format, std::string_view file,
                         std::size_t window = 64 * 1024) {
  StringSource source(file);
  std::vector<char> storage(TextLineReader::storageFor(window));
  TextLineReader reader(&source, storage.data(), storage.size());
  CollectedNotes notes;
  ReadResult result;
  result.status = readCheatFile(format, &reader, &result.game, &notes);
  result.notes = notes.notes;
  return result;
}

// A code line as "AAAAAAAA VVVV", or with 8 value digits.
inline std::string codeText(const CodeWords& code) {
  return std::string(code.address, sizeof code.address) + " " + valueText(code);
}

// A cheat as "name = code; code", "name = bad N" for one left out at its
// line N, with "[on] " before it when it is on and "group\" before its
// name when it has one.
inline std::string cheatText(const Cheat& cheat) {
  std::string text = cheat.enabled ? "[on] " : "";
  const std::string& group = cheat.details.get().group;
  if (!group.empty()) text += group + "\\";
  text += cheat.description + " =";
  if (cheat.badCodeLine != 0) {
    return text + " bad " + std::to_string(cheat.badCodeLine);
  }
  for (std::size_t i = 0; i < cheat.codes.size(); ++i) {
    text += (i == 0 ? " " : "; ") + codeText(cheat.codes[i]);
  }
  return text;
}

inline std::vector<std::string> cheatsText(const Game& game) {
  std::vector<std::string> texts;
  for (const Cheat& cheat : game.cheats) texts.push_back(cheatText(cheat));
  return texts;
}

}  // namespace testing_support
}  // namespace merivane

#endif  // MERIVANE_EXPORT_TEST_READ_SUPPORT_H_
