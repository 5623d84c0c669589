#include "export/input_export.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "export/file_lines.h"
#include "textfile/text_line_reader.h"

namespace merivane {

namespace {

bool hasLongValue(const Cheat& cheat) {
  for (const CodeWords& code : cheat.codes) {
    if (code.valueDigits != 4) return true;
  }
  return false;
}

InputStatus statusOf(ExportStatus status) {
  switch (status) {
    case ExportStatus::Ok:
      break;
    case ExportStatus::ReadError:
      return InputStatus::ReadError;
    case ExportStatus::CantCreate:
      return InputStatus::CantCreate;
    case ExportStatus::CantWrite:
      return InputStatus::CantWrite;
  }
  return InputStatus::Exported;
}

InputStatus statusOf(FileStatus status) {
  switch (status) {
    case FileStatus::Ok:
    case FileStatus::Kept:
      break;
    case FileStatus::CantCreate:
      return InputStatus::CantCreate;
    case FileStatus::CantWrite:
      return InputStatus::CantWrite;
  }
  return InputStatus::Exported;
}

}  // namespace

void CodeTypeFilter::filter(Game* game) {
  const auto leftOut = [this](const Cheat& cheat) {
    if (cheat.badCodeLine != 0 || cheat.ignoredCodeLine != 0) return false;
    const std::string note = unrunTypeNote(cheat, targets_);
    if (!note.empty()) {
      notes_->noted(cheat.line, note);
      return true;
    }
    if (hasLongValue(cheat)) {
      notes_->noted(cheat.line,
                    readNoteText(ReadNote::LongValue, cheatName(cheat)));
      return true;
    }
    return false;
  };
  game->cheats.erase(
      std::remove_if(game->cheats.begin(), game->cheats.end(), leftOut),
      game->cheats.end());
}

InputStatus exportInput(ByteSource* source, std::string_view inputName,
                        const InputRequest& request,
                        const CheatFileFormat* format, char* storage,
                        std::size_t storageSize, FileNames* names,
                        CheatFiles* files, ExportNotes* exportNotes,
                        ReadNotes* readNotes, ByteSink* converted) {
  // Not zero-filled: a short input touches only the bytes it has.
  std::unique_ptr<char[]> firstBytes(new char[kDetectionBytes]);
  ReplaySource replay(source, firstBytes.get(), kDetectionBytes);
  InputFormat from = request.from;
  if (request.fromGiven) {
    // Nothing to look at twice: the source is read as it is.
    replay.replay();
  } else {
    Detection detection;
    if (detectInputFormat(&replay, &detection) == LinesStatus::ReadError) {
      return InputStatus::ReadError;
    }
    const std::string note = detectionNote(detection);
    if (!note.empty()) readNotes->noted(0, note);
    if (!detection.found) return InputStatus::NoFormat;
    from = detection.format;
  }
  TextLineReader reader(&replay, storage, storageSize);
  const std::string stem(stemOf(inputName));
  CheatExport exporter(format, inputName, stem, names, files, exportNotes);
  CodeTypeFilter filter(request.targets, readNotes);
  // A code list holds no 8-digit value: with no engine to check for, it
  // passes the filter as it is.
  if (request.targets != 0 || from != InputFormat::CodeList) {
    exporter.setFilter(&filter);
  }
  if (from == InputFormat::CodeList) {
    return statusOf(exportList(&reader, &exporter, converted));
  }
  Game game;
  if (readCheatFile(from, &reader, &game, readNotes) ==
      LinesStatus::ReadError) {
    return InputStatus::ReadError;
  }
  game.title = outputTitle(request.nameOption, game, inputName, request.naming);
  exporter.exportGame(&game);
  return statusOf(exporter.finish());
}

}  // namespace merivane
