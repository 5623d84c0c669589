#include "export/cheat_export.h"

#include <algorithm>

#include "export/cheat_choices.h"
#include "export/file_lines.h"
#include "export/text_encoding.h"
#include "textfile/text_line_writer.h"

namespace merivane {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The hex digit |c| in upper case, or 0 if it is none.
char hexDigit(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) return c;
  if (c >= 'a' && c <= 'f') return static_cast<char>(c - 'a' + 'A');
  return 0;
}

// Whether a line ignored for |why|, whose first piece is |firstPiece|, was
// meant as a code line, as the grammar says (lostCodeLine).
bool meantAsCode(std::string_view firstPiece, IgnoredBecause why) {
  return lostCodeLine(firstPiece, why) != LostCodeLine::None;
}

}  // namespace

const CheatDetails& CheatDetailsBox::get() const {
  static const CheatDetails kNone;
  return box_ ? *box_ : kNone;
}

std::string displayText(std::string_view listText) {
  std::string utf8;
  appendAsUtf8(listText, &utf8);
  for (char& c : utf8) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  const std::size_t start = utf8.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  const std::size_t end = utf8.find_last_not_of(' ') + 1;
  return std::string(cutUtf8(std::string_view(utf8).substr(start, end - start),
                             kMaxTextBytes));
}

std::string cheatOwnName(const Cheat& cheat) {
  std::string name = displayText(cheat.description);
  if (name.empty()) name = unnamedCheat(cheat.number);
  return name;
}

std::string cheatName(const Cheat& cheat) {
  const std::string& group = cheat.details.get().group;
  if (group.empty()) return cheatOwnName(cheat);
  const std::string shown = displayText(group);
  if (shown.empty()) return cheatOwnName(cheat);
  return shown + ": " + cheatOwnName(cheat);
}

std::string unnamedCheat(std::uint64_t number) {
  return "Cheat " + std::to_string(number);
}

std::string madeByLine(std::string_view commentMark,
                       std::string_view listName) {
  return std::string(commentMark) + " made by merivane from " +
         displayText(listName) + "\n";
}

void CheatExport::CodeLineReader::start(std::uint64_t line) {
  stage_ = Stage::Address;
  digits_ = 0;
  words_ = {};
  words_.line = line;
}

void CheatExport::CodeLineReader::take(std::string_view part) {
  for (char c : part) {
    const char digit = hexDigit(c);
    switch (stage_) {
      case Stage::Address:
        if (digit == 0) {
          stage_ = Stage::Bad;
        } else {
          words_.address[digits_++] = digit;
          if (digits_ == sizeof words_.address) stage_ = Stage::Gap;
        }
        break;
      case Stage::Gap:
        if (isBlank(c)) {
          digits_ = 0;
        } else if (digits_ == 0 && (digit != 0 || c == kChosenDigit)) {
          stage_ = Stage::Value;
          words_.value[digits_++] = digit != 0 ? digit : c;
        } else {
          stage_ = Stage::Bad;  // a ninth digit, or no word
        }
        break;
      case Stage::Value:
        if (isBlank(c) && digits_ == sizeof words_.value) {
          stage_ = Stage::Trailing;
        } else if ((digit != 0 || c == kChosenDigit) &&
                   digits_ < sizeof words_.value) {
          words_.value[digits_++] = digit != 0 ? digit : c;
        } else {
          stage_ = Stage::Bad;
        }
        break;
      case Stage::Trailing:
        if (!isBlank(c)) stage_ = Stage::Bad;
        break;
      case Stage::Bad:
        return;
    }
  }
}

bool CheatExport::CodeLineReader::finish(CodeWords* words) const {
  const bool whole = stage_ == Stage::Trailing ||
                     (stage_ == Stage::Value && digits_ == sizeof words_.value);
  if (whole) *words = words_;
  return whole;
}

CheatExport::CheatExport(const CheatFileFormat* format,
                         std::string_view listName,
                         std::string_view untitledGame, FileNames* names,
                         CheatFiles* files, ExportNotes* notes)
    : format_(format),
      listName_(listName),
      untitledGame_(untitledGame),
      names_(names),
      files_(files),
      notes_(notes) {}

void CheatExport::keepText(std::string_view part, std::string* text) {
  // A few bytes past the limit, so that a character cut there is cut
  // whole from the display text.
  constexpr std::size_t kKept = kMaxTextBytes + 4;
  if (text->size() < kKept) {
    text->append(part.substr(0, kKept - text->size()));
  }
}

// The line that was being read is over: a code line is judged.
void CheatExport::endLine() {
  if (role_ == LineRole::Code && !cheatOpen_) {
    // With no cheat open, only a line of a code's shape opens one; any
    // other is noted and changes nothing, so that the title after it is
    // still a title.
    role_ = LineRole::Ignored;
    if (!codeShaped(shapeText_)) {
      notes_->lineIgnored(code_.line(), shapeText_, IgnoredBecause::NoKind);
      return;
    }
    if (!gameOpen_) {
      openGame(code_.line());
      game_.title = untitledGame_;
    }
    openCheat(code_.line());
    role_ = LineRole::Code;
  }
  if (role_ == LineRole::Code) {
    Cheat& cheat = game_.cheats.back();
    CodeWords words;
    if (!code_.finish(&words)) {
      if (cheat.badCodeLine == 0) {
        // The cheat is left out: its codes need no more room.
        cheat.codes.clear();
        cheat.codes.shrink_to_fit();
        cheat.badCodeLine = code_.line();
      }
    } else if (cheat.badCodeLine == 0) {
      cheat.codes.push_back(words);
    }
  }
  role_ = LineRole::Ignored;
}

void CheatExport::openGame(std::uint64_t line) {
  game_ = Game();
  game_.line = line;
  gameOpen_ = true;
  cheatOpen_ = false;
}

void CheatExport::openCheat(std::uint64_t line) {
  Cheat cheat;
  cheat.line = line;
  cheat.number = game_.cheats.size() + 1;
  game_.cheats.push_back(std::move(cheat));
  cheatOpen_ = true;
}

void CheatExport::lineBegins(std::uint64_t lineNumber, LineRole role) {
  endLine();
  role_ = role;
  switch (role) {
    case LineRole::GameOpens:
      closeGame();
      openGame(lineNumber);
      // The title comes as the line's text; an untitled game keeps the
      // name it was given.
      break;
    case LineRole::CheatOpens:
      if (!gameOpen_) {
        // The grammar took a line of prose before it for a code line: with
        // no game open, it is the title it was meant as.
        role_ = LineRole::GameOpens;
        openGame(lineNumber);
        break;
      }
      openCheat(lineNumber);
      break;
    case LineRole::Code:
      // The game and the cheat open when the line has shown its shape.
      shapeText_.clear();
      code_.start(lineNumber);
      // The code line's own number, should it be the bad one.
      break;
    case LineRole::GameCloses:
      closeGame();
      break;
    case LineRole::Comment:
    case LineRole::Ignored:
      break;
  }
}

void CheatExport::lineText(std::string_view part) {
  switch (role_) {
    case LineRole::GameOpens:
      keepText(part, &game_.title);
      break;
    case LineRole::CheatOpens:
      keepText(part, &game_.cheats.back().description);
      break;
    case LineRole::Code:
      if (!cheatOpen_) keepText(part, &shapeText_);
      code_.take(part);
      break;
    case LineRole::Comment:
    case LineRole::GameCloses:
    case LineRole::Ignored:
      break;
  }
}

void CheatExport::ignoredLine(std::uint64_t lineNumber,
                              std::string_view firstPiece, IgnoredBecause why) {
  endLine();
  notes_->lineIgnored(lineNumber, firstPiece, why);
  if (cheatOpen_ && meantAsCode(firstPiece, why)) {
    Cheat& cheat = game_.cheats.back();
    if (cheat.ignoredCodeLine == 0) cheat.ignoredCodeLine = lineNumber;
  }
}

void CheatExport::closeGame() {
  if (!gameOpen_) return;
  if (format_->choices() == Choices::NotOffered) expandChoices(&game_, notes_);
  writeGame(game_);
  game_ = Game();
  gameOpen_ = false;
  cheatOpen_ = false;
}

void CheatExport::exportGame(Game* game) {
  otherFile_ = true;
  if (format_->choices() == Choices::NotOffered) expandChoices(game, notes_);
  writeGame(*game);
}

void CheatExport::writeGame(const Game& game) {
  if (format_->filesOf() == FilesOf::WholeList && !otherFile_) {
    listCheats_ += game.cheats.size();
    return;
  }
  std::vector<const Cheat*> kept;
  for (const Cheat& cheat : game.cheats) {
    LeftOut out;
    // Of a bad code line and an ignored one, the first is reported.
    if (cheat.ignoredCodeLine != 0 &&
        (cheat.badCodeLine == 0 || cheat.ignoredCodeLine < cheat.badCodeLine)) {
      out = {kIgnoredCodeLine, cheat.ignoredCodeLine};
    } else if (cheat.badCodeLine != 0) {
      out = {kBadCodeLine, cheat.badCodeLine};
    } else if (cheat.codes.empty()) {
      out = {kNoCodeLine, 0};
    } else {
      out = format_->check(cheat);
    }
    if (out.why.empty()) {
      if (check_ == nullptr || check_->keep(cheat)) kept.push_back(&cheat);
    } else {
      notes_->cheatLeftOut(out.line != 0 ? out.line : cheat.line,
                           cheatName(cheat), out.why);
    }
  }
  const std::string title = displayText(game.title);
  if (kept.empty()) {
    notes_->gameLeftOut(game.line, title);
    return;
  }
  std::string file;
  format_->write(listName_, title, kept, &file);
  writeFile(names_->claim(title, untitledGame_, format_->extension()), file,
            kept.size());
}

void CheatExport::writeFile(std::string_view name, const std::string& file,
                            std::size_t cheats) {
  const FileStatus status = files_->writeFile(name, file);
  if (status == FileStatus::Ok) {
    notes_->fileWritten(name, cheats);
  } else if (status != FileStatus::Kept && status_ == FileStatus::Ok) {
    status_ = status;
  }
}

void CheatExport::keepConverted(const char* data, std::size_t length) {
  if (format_->filesOf() == FilesOf::WholeList) converted_.append(data, length);
}

FileStatus CheatExport::finish() {
  endLine();
  closeGame();
  if (format_->filesOf() == FilesOf::WholeList && !otherFile_) {
    // The file is named after the list, as its untitled game is.
    std::string file;
    format_->writeList(converted_, &file);
    writeFile(names_->claim(untitledGame_, untitledGame_, format_->extension()),
              file, listCheats_);
  }
  return status_;
}

namespace {

// The cheat file of the conversion: to the exporter, which keeps it for a
// format of the whole list, and to the caller's sink, if there is one.
class ConvertedFile final : public ByteSink {
 public:
  ConvertedFile(CheatExport* exporter, ByteSink* sink)
      : exporter_(exporter), sink_(sink) {}
  IoStatus write(const char* data, std::size_t length) override {
    exporter_->keepConverted(data, length);
    return sink_ != nullptr ? sink_->write(data, length) : IoStatus::Ok;
  }
  IoStatus close() override {
    return sink_ != nullptr ? sink_->close() : IoStatus::Ok;
  }

 private:
  CheatExport* exporter_;
  ByteSink* sink_;
};

}  // namespace

ExportStatus exportList(TextLineReader* reader, CheatExport* exporter,
                        ByteSink* converted) {
  ConvertedFile file(exporter, converted);
  char storage[TextLineWriter::storageFor(4096)];
  TextLineWriter writer(&file, storage, sizeof storage);
  const ConvertStatus converting = convertAll(reader, &writer, exporter);
  // The last of the converted bytes go out at the close.
  const bool closed = writer.close() == IoStatus::Ok;
  if (converting == ConvertStatus::ReadError) return ExportStatus::ReadError;
  if (converting == ConvertStatus::WriteError || !closed) {
    return ExportStatus::CantWrite;
  }
  switch (exporter->finish()) {
    case FileStatus::Ok:
    case FileStatus::Kept:
      break;
    case FileStatus::CantCreate:
      return ExportStatus::CantCreate;
    case FileStatus::CantWrite:
      return ExportStatus::CantWrite;
  }
  return ExportStatus::Ok;
}

RunStatus runStatusOf(ExportStatus status) {
  switch (status) {
    case ExportStatus::Ok:
      break;
    case ExportStatus::ReadError:
      return RunStatus::CantRead;
    case ExportStatus::CantCreate:
      return RunStatus::CantCreate;
    case ExportStatus::CantWrite:
      return RunStatus::CantWrite;
  }
  return RunStatus::Converted;
}

}  // namespace merivane
