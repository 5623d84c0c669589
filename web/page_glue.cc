// The converter as the page's worker runs it: the command line's own run
// (convertStreams) and its own messages (reportOutcome), over the worker's
// input and output, and the export of a list to RetroArch's or
// DuckStation's cheat files (exportList).  The worker lends them through
// the functions of Module.merivaneIo:
//   read(buffer, capacity)  copies the next bytes of the input to |buffer|
//                           and returns their number, 0 at the end and -1
//                           when the browser fails to read the file;
//   write(data, length)     takes bytes of the cheat file, 0 or -1;
//   ignored(line, text, length, reason, reasonLength)
//                           hears of a line the conversion ignored, and
//                           why, in words (run/ignored_reason.h);
//   listNote(text, length)  hears a note of the command line's on the whole
//                           list (run/run_notes.h), its text behind
//                           the path and ": ", without its line end, once
//                           the conversion or the export is over;
//   finished(summary)       hears what the conversion found, once it is
//                           over: {counts: {games, cheats, codes, comments,
//                           cheatsWithoutCode, lines}, input: {nulBytes,
//                           controlBytes, ctrlZAt}}, the counts as the
//                           converter's reports of each line's role give
//                           them (lines: the cheat file's, its header line
//                           and a last one without its line end among
//                           them), the input as textfile/text_file_check.h
//                           gives it;
// and, for an export:
//   file(name, nameLength, bytes, length)
//                           takes a game's cheat file, whole, under its
//                           name (export/file_names.h), 0 or -1;
//   leftOut(line, name, nameLength, reason, reasonLength)
//                           hears of a cheat left out, and why, in words
//                           (export/cheat_export.h);
//   gameLeftOut(line, title, titleLength)
//                           hears of a game that made no file;
//   written(cheats)         hears how many cheats the file it took last
//                           holds;
//   exported(input)         hears, once the export is over, what the input
//                           held ({nulBytes, controlBytes, ctrlZAt}).
// Texts are UTF-8 but for an ignored line's, which is the list's bytes.

#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/code_list_converter.h"
#include "convert/line_grammar.h"
#include "export/cheat_export.h"
#include "export/file_names.h"
#include "run/ignored_reason.h"
#include "run/run.h"
#include "textfile/byte_stream.h"
#include "textfile/text_file_check.h"
#include "textfile/text_line_reader.h"

EM_JS(int, merivaneReadInput, (char* buffer, std::size_t capacity),
      { return Module.merivaneIo.read(buffer, capacity); });
EM_JS(int, merivaneWriteOutput, (const char* data, std::size_t length),
      { return Module.merivaneIo.write(data, length); });
EM_JS(void, merivaneReportIgnored,
      (double line, const char* text, std::size_t length, const char* reason,
       std::size_t reasonLength),
      { Module.merivaneIo.ignored(line, text, length, reason, reasonLength); });
EM_JS(void, merivaneReportListNote, (const char* text, std::size_t length),
      { Module.merivaneIo.listNote(text, length); });
EM_JS(void, merivaneReportFinished,
      (double games, double cheats, double codes, double comments,
       double cheatsWithoutCode, double lines, double nulBytes,
       double controlBytes, double ctrlZAt),
      {
        Module.merivaneIo.finished({
          counts : {games, cheats, codes, comments, cheatsWithoutCode, lines},
          input : {nulBytes, controlBytes, ctrlZAt},
        });
      });
EM_JS(int, merivaneWriteGameFile,
      (const char* name, std::size_t nameLength, const char* bytes,
       std::size_t length),
      { return Module.merivaneIo.file(name, nameLength, bytes, length); });
EM_JS(void, merivaneReportLeftOut,
      (double line, const char* name, std::size_t nameLength,
       const char* reason, std::size_t reasonLength),
      {
        Module.merivaneIo.leftOut(line, name, nameLength, reason, reasonLength);
      });
EM_JS(void, merivaneReportGameLeftOut,
      (double line, const char* title, std::size_t titleLength),
      { Module.merivaneIo.gameLeftOut(line, title, titleLength); });
EM_JS(void, merivaneReportWritten, (double cheats),
      { Module.merivaneIo.written(cheats); });
EM_JS(void, merivaneReportExported,
      (double nulBytes, double controlBytes, double ctrlZAt), {
        Module.merivaneIo.exported({nulBytes, controlBytes, ctrlZAt});
      });

namespace merivane {

namespace {

// The worker's input, looked at for what no text file holds on its way.
class PageSource : public ByteSource {
 public:
  explicit PageSource(TextFileCheck* check) : check_(check) {}
  IoStatus read(char* buffer, std::size_t capacity,
                std::size_t* length) override {
    int n = merivaneReadInput(buffer, capacity);
    if (n < 0) return IoStatus::Error;
    *length = static_cast<std::size_t>(n);
    check_->see(buffer, *length);
    return IoStatus::Ok;
  }

 private:
  TextFileCheck* check_;
};

// Takes the cheat file for PSEMU that an export converts on its way, for
// the notes to hear of, and keeps none of it.
class DiscardSink : public ByteSink {
 public:
  IoStatus write(const char*, std::size_t) override { return IoStatus::Ok; }
  IoStatus close() override { return IoStatus::Ok; }
};

// Hands the cheat file to the worker.
class PageSink : public ByteSink {
 public:
  IoStatus write(const char* data, std::size_t length) override {
    return merivaneWriteOutput(data, length) == 0 ? IoStatus::Ok
                                                  : IoStatus::Error;
  }
  IoStatus close() override { return IoStatus::Ok; }
};

void reportIgnored(std::uint64_t lineNumber, std::string_view firstPiece,
                   IgnoredBecause why) {
  const std::string_view reason = reasonInWords(why);
  merivaneReportIgnored(static_cast<double>(lineNumber), firstPiece.data(),
                        firstPiece.size(), reason.data(), reason.size());
}

// What the page counts of a conversion.
struct PageCounts {
  std::uint64_t games = 0;
  std::uint64_t cheats = 0;
  std::uint64_t codes = 0;
  std::uint64_t comments = 0;  // the file's own header line not among them
  std::uint64_t cheatsWithoutCode = 0;
  std::uint64_t lines = 0;  // the cheat file's
};

// The kind of line that plays |role|: each role but Ignored is played by
// lines of one kind (line_grammar.h).
constexpr LineKind kindPlaying(LineRole role) {
  for (const LineRule& rule : kLineRules) {
    if (rule.role == role) return rule.kind;
  }
  return LineKind::OtherLine;
}

constexpr std::uint64_t lineEndsIn(std::string_view text) {
  std::uint64_t ends = 0;
  for (char c : text) ends += c == '\n' ? 1 : 0;
  return ends;
}

// Counts what the roles of the lines tell, and the lines of the cheat file
// that the grammar's rules write for them; passes on the lines ignored, and
// tells |notes| of them and of the cheats with no code line.
class PageObserver : public LineObserver {
 public:
  explicit PageObserver(RunNotes* notes) : notes_(notes) {
    counts_.lines = lineEndsIn(FileHeader);
  }

  bool wantsRoles() const override { return true; }

  void lineBegins(std::uint64_t lineNumber, LineRole role) override {
    (void)lineNumber;
    switch (role) {
      case LineRole::GameOpens:
        closeCheat();
        ++counts_.games;
        break;
      case LineRole::CheatOpens:
        closeCheat();
        ++counts_.cheats;
        cheatOpen_ = true;
        break;
      case LineRole::Code:
        ++counts_.codes;
        cheatOpen_ = false;
        break;
      case LineRole::Comment:
        ++counts_.comments;
        break;
      case LineRole::GameCloses:
        closeCheat();
        break;
      case LineRole::Ignored:
        return;
    }
    // The texts the line opens with, and the line of its own rest.
    const Transition& t = kTransitions.at(kindPlaying(role), state_);
    counts_.lines += lineEndsIn(t.opens) + lineEndsIn(t.opensThen) +
                     (t.rest == LineRest::Drop ? 0 : 1);
    state_ = t.next;
  }

  void ignoredLine(std::uint64_t lineNumber, std::string_view firstPiece,
                   IgnoredBecause why) override {
    reportIgnored(lineNumber, firstPiece, why);
    notes_->ignoredLine(lineNumber, firstPiece, why);
  }

  void cheatWithoutCode(std::uint64_t lineNumber) override {
    notes_->cheatWithoutCode(lineNumber);
  }

  void cheatLosesLine(std::uint64_t lineNumber, LostCodeLine lost) override {
    notes_->cheatLosesLine(lineNumber, lost);
  }

  void valueToChoose(std::uint64_t lineNumber) override {
    notes_->valueToChoose(lineNumber);
  }

  // After the last line.
  const PageCounts& counts() {
    closeCheat();
    return counts_;
  }

 private:
  // The cheat open, if there is one, is over; it may have had no code.
  void closeCheat() {
    if (cheatOpen_) ++counts_.cheatsWithoutCode;
    cheatOpen_ = false;
  }

  RunNotes* notes_;
  PageCounts counts_;
  ConverterState state_ = ConverterState::AwaitingTitle;
  bool cheatOpen_ = false;
};

// Hands each game's cheat file to the worker.
class PageFiles final : public CheatFiles {
 public:
  FileStatus writeFile(std::string_view name, std::string_view bytes) override {
    return merivaneWriteGameFile(name.data(), name.size(), bytes.data(),
                                 bytes.size()) == 0
               ? FileStatus::Ok
               : FileStatus::CantWrite;
  }
};

// Tells the worker what was left out of the files, and why.
class PageNotes final : public ExportNotes {
 public:
  void lineIgnored(std::uint64_t lineNumber, std::string_view firstPiece,
                   IgnoredBecause why) override {
    reportIgnored(lineNumber, firstPiece, why);
  }
  void cheatLeftOut(std::uint64_t lineNumber, std::string_view name,
                    LeftOutBecause why) override {
    const std::string_view reason = describe(why);
    merivaneReportLeftOut(static_cast<double>(lineNumber), name.data(),
                          name.size(), reason.data(), reason.size());
  }
  void gameLeftOut(std::uint64_t lineNumber, std::string_view title) override {
    merivaneReportGameLeftOut(static_cast<double>(lineNumber), title.data(),
                              title.size());
  }
  // Told of the file just taken, by its name.
  void fileWritten(std::string_view name, std::size_t cheats) override {
    (void)name;
    merivaneReportWritten(static_cast<double>(cheats));
  }
};

// Tells the worker the notes of |notes| on the whole list: those that name
// neither a line nor a count of lines, which the page gives in a table of
// its own.
void reportListNotes(const RunNotes& notes) {
  NoteText note;
  for (std::size_t i = 0; notes.note(i, &note); ++i) {
    std::string_view text = note.text();
    constexpr std::string_view kBehindPath = ": ";
    if (text.substr(0, kBehindPath.size()) != kBehindPath) continue;
    text.remove_prefix(kBehindPath.size());
    if (!text.empty() && text.front() >= '0' && text.front() <= '9') continue;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    merivaneReportListNote(text.data(), text.size());
  }
}

// Builds the message, which the page shows as a line of its own.
class MessageBuilder {
 public:
  void print(std::string_view text) { message.assign(text); }
  void print(std::string_view before, const char* path,
             std::string_view after) {
    message.assign(before);
    message += path;
    message.append(after);
  }

  std::string message;
};

// The command line's storage; the worker runs one conversion at a time.
DesktopRunBuffers buffers;

// The last conversion's message, for the worker to fetch.
std::string lastMessage;

void keepMessage(RunStatus status, const char* inName, const char* outName) {
  MessageBuilder builder;
  reportOutcome(status, inName, outName, &builder);
  lastMessage = builder.message;
  if (!lastMessage.empty() && lastMessage.back() == '\n') {
    lastMessage.pop_back();
  }
}

}  // namespace

}  // namespace merivane

extern "C" {

// Converts the worker's input under the names the message gives, and
// returns the command line's exit status.
EMSCRIPTEN_KEEPALIVE int merivane_convert(const char* inName,
                                          const char* outName) {
  using namespace merivane;
  TextFileCheck check;
  PageSource source(&check);
  PageSink sink;
  // The notes hear of the conversion as the command line's do (run.h).
  RunNotes runNotes;
  RunNotes::Source notedSource(&source, &runNotes);
  RunNotes::Sink notedSink(&sink, &runNotes);
  PageObserver observer(&runNotes);
  const RunStatus status =
      convertStreams(&notedSource, &notedSink, buffers.storage(), &observer);
  const PageCounts& counts = observer.counts();
  if (status == RunStatus::Converted) reportListNotes(runNotes);
  merivaneReportFinished(
      static_cast<double>(counts.games), static_cast<double>(counts.cheats),
      static_cast<double>(counts.codes), static_cast<double>(counts.comments),
      static_cast<double>(counts.cheatsWithoutCode),
      static_cast<double>(counts.lines), static_cast<double>(check.nulBytes()),
      static_cast<double>(check.controlBytes()),
      static_cast<double>(check.ctrlZAt()));
  const Outcome outcome = outcomeOf(status);
  keepMessage(status, inName, outName);
  return outcome.exitStatus;
}

// Exports the worker's input, the list |listName|, in the format named
// |formatName|, as merivane-export's --to names it (kExportFormatNames):
// one file for each game, named from its title, code lines before any
// title in a game named |untitledGame|.  Returns 0, or the command line's
// exit status for a failure, whose message merivane_message gives.
EMSCRIPTEN_KEEPALIVE int merivane_export(const char* listName,
                                         const char* untitledGame,
                                         const char* formatName) {
  using namespace merivane;
  ExportFormat format;
  if (!exportFormatNamed(formatName, &format)) return kUsageStatus;
  const CheatFileFormat* chosen = &cheatFileFormatOf(format);
  TextFileCheck check;
  PageSource source(&check);
  // The notes on the whole list hear of the input and of the cheat file
  // for PSEMU that the export converts on its way.
  RunNotes runNotes;
  RunNotes::Source notedSource(&source, &runNotes);
  DiscardSink discard;
  RunNotes::Sink notedSink(&discard, &runNotes);
  const RunStorage storage = buffers.storage();
  TextLineReader reader(&notedSource, storage.read, storage.readSize);
  FileNames names;
  PageFiles files;
  PageNotes notes;
  CheatExport exporter(chosen, listName, untitledGame, &names, &files, &notes);
  const ExportStatus status = exportList(&reader, &exporter, &notedSink);
  if (status == ExportStatus::Ok) reportListNotes(runNotes);
  merivaneReportExported(static_cast<double>(check.nulBytes()),
                         static_cast<double>(check.controlBytes()),
                         static_cast<double>(check.ctrlZAt()));
  RunStatus run = RunStatus::Converted;
  switch (status) {
    case ExportStatus::Ok:
      break;
    case ExportStatus::ReadError:
      run = RunStatus::CantRead;
      break;
    case ExportStatus::CantCreate:
      run = RunStatus::CantCreate;
      break;
    case ExportStatus::CantWrite:
      run = RunStatus::CantWrite;
      break;
  }
  keepMessage(run, listName, listName);
  return outcomeOf(run).exitStatus;
}

EMSCRIPTEN_KEEPALIVE const char* merivane_message() {
  return merivane::lastMessage.c_str();
}

}  // extern "C"
