/*
 * Takes one input through detection, reading and export. exportInput lets the detection look at
 * the start through a ReplaySource, unless the format is given, and then builds the reader on that
 * same source, so the order of these steps matters. A code list goes from reader to exporter
 * inside exportList, while the other formats are first read whole into one Game. CodeTypeCheck
 * joins the exporter when there are engines to check, and the statusOf overloads fold both kinds
 * of outcome into InputStatus.
 */
#include "export/input_export.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "export/export_formats.h"
#include "export/file_lines.h"
#include "textfile/text_line_reader.h"

namespace merivane {

namespace {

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
    // Kept counts as success like Ok: only a file that cannot be created or written ends the
    // export as a failure.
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

// An empty note means that nothing speaks against the cheat, which is then kept silently.
// Otherwise it is noted at its own line, and becomes_ decides both the kind of note and the
// answer.
bool CodeTypeCheck::keep(const Cheat& cheat) {
  const std::string note = unrunTypeNote(cheat, targets_, becomes_);
  if (note.empty()) return true;
  notes_->noted(cheat.line, note,
                becomes_ == UnrunCheat::Written ? NoteAbout::CheatWritten
                                                : NoteAbout::CheatLeftOut);
  return becomes_ == UnrunCheat::Written;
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
    if (!note.empty()) readNotes->noted(0, note, NoteAbout::Input);
    if (!detection.found) return InputStatus::NoFormat;
    from = detection.format;
  }
  TextLineReader reader(&replay, storage, storageSize);
  const std::string stem(stemOf(inputName));
  CheatExport exporter(format, inputName, stem, names, files, exportNotes);
  const ExportFormatRow* row = exportFormatOf(format);
  // Engines in the request win over those of the row. With neither, targets is 0 and the exporter
  // gets no check.
  const Engines targets = request.targets != 0 ? request.targets
                          : row != nullptr     ? row->targets
                                               : 0;
  CodeTypeCheck check(
      targets, request.targets != 0 ? UnrunCheat::LeftOut : UnrunCheat::Written,
      readNotes);
  if (targets != 0) exporter.setCheck(&check);
  if (from == InputFormat::CodeList) {
    return statusOf(exportList(&reader, &exporter, converted));
  }
  Game game;
  // A read error returns before exportGame, so a game read by half makes no file.
  if (readCheatFile(from, &reader, &game, readNotes) ==
      LinesStatus::ReadError) {
    return InputStatus::ReadError;
  }
  game.title =
      outputTitle(request.nameOption, game, inputName,
                  row != nullptr ? row->naming : SerialNaming::ByTitle);
  exporter.exportGame(&game);
  return statusOf(exporter.finish());
}

}  // namespace merivane
