// The converter as the page's worker runs it: the command line's own run
// (convertStreams) and its own messages (reportOutcome), over the worker's
// input and output, and the export of a list or of another emulator's file
// to another emulator's cheat files (exportInput, as merivane-export's),
// the input's format told from its content (merivane_detect) or given; the
// formats and choices the page offers (merivane_formats), and
// the names of the page's downloads (FileNames), which the core makes.
// The worker lends them through the functions of Module.merivaneIo:
//   read(buffer, capacity)  copies the next bytes of the input to |buffer|
//                           and returns their number, 0 at the end and -1
//                           when the browser fails to read the file;
//   write(data, length)     takes bytes of the cheat file, 0 or -1;
//   ignored(line, text, length, reason, reasonLength)
//                           hears of a line the conversion ignored, and
//                           why, in words (run/ignored_reason.h);
//   listNote(kind, kindLength, text, length)
//                           hears a note of the command line's on the whole
//                           list (run/run_notes.h), once the conversion or
//                           the export is over: its kind ("empty",
//                           "looksBinary", "endsEarly" or
//                           "nothingConverted") and its own words;
//   lineNote(kind, kindLength, line, text, length)
//                           hears, after the conversion, a note of the
//                           command line's on a line that the page's table
//                           of ignored lines does not tell whole: its kind
//                           ("cheatLosesLine", "valueToChoose" or, for the
//                           count of those not told, "moreValuesToChoose"),
//                           the line (0 for a count) and its own words;
//   readNote(kind, kindLength, line, text, length)
//                           hears a note on reading another emulator's
//                           file: "format", on the whole file, for how its
//                           format was told, "line" on its line |line|;
//   names(output, outputLength, stem, stemLength)
//                           hears, before the input is read, the name of
//                           the cheat file a conversion writes (empty for
//                           an export) and the list's name without its
//                           extension (export/file_names.h);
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
//                           held ({nulBytes, controlBytes, ctrlZAt});
// and, for the list of formats:
//   format(name, nameLength, title, titleLength, fileFor, fileForLength)
//                           hears of a format, by the name that picks it,
//                           the title the page shows, and what each of its
//                           files is made of, "list" or "game";
//   choice(kind, kindLength, name, nameLength, shown, shownLength)
//                           hears of an entry of another choice, by kind
//                           (merivane_formats), its name and its words.
// Texts are UTF-8 but for an ignored line's, which is the list's bytes.

#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/code_list_converter.h"
#include "convert/line_grammar.h"
#include "export/cheat_export.h"
#include "export/export_formats.h"
#include "export/file_lines.h"
#include "export/file_names.h"
#include "export/input_export.h"
#include "export/input_format.h"
#include "run/ignored_reason.h"
#include "run/run.h"
#include "textfile/byte_stream.h"
#include "textfile/text_file_check.h"
#include "textfile/text_line_reader.h"
#include "web/page_counts.h"

EM_JS(int, merivaneReadInput, (char* buffer, std::size_t capacity),
      { return Module.merivaneIo.read(buffer, capacity); });
EM_JS(int, merivaneWriteOutput, (const char* data, std::size_t length),
      { return Module.merivaneIo.write(data, length); });
EM_JS(void, merivaneReportIgnored,
      (double line, const char* text, std::size_t length, const char* reason,
       std::size_t reasonLength),
      { Module.merivaneIo.ignored(line, text, length, reason, reasonLength); });
EM_JS(void, merivaneReportListNote,
      (const char* kind, std::size_t kindLength, const char* text,
       std::size_t length),
      { Module.merivaneIo.listNote(kind, kindLength, text, length); });
EM_JS(void, merivaneReportLineNote,
      (const char* kind, std::size_t kindLength, double line, const char* text,
       std::size_t length),
      { Module.merivaneIo.lineNote(kind, kindLength, line, text, length); });
EM_JS(void, merivaneReportReadNote,
      (const char* kind, std::size_t kindLength, double line, const char* text,
       std::size_t length),
      { Module.merivaneIo.readNote(kind, kindLength, line, text, length); });
EM_JS(void, merivaneReportChoice,
      (const char* choice, std::size_t choiceLength, const char* name,
       std::size_t nameLength, const char* shown, std::size_t shownLength),
      {
        Module.merivaneIo.choice(choice, choiceLength, name, nameLength, shown,
                                 shownLength);
      });
EM_JS(void, merivaneReportNames,
      (const char* output, std::size_t outputLength, const char* stem,
       std::size_t stemLength),
      { Module.merivaneIo.names(output, outputLength, stem, stemLength); });
EM_JS(void, merivaneReportFormat,
      (const char* name, std::size_t nameLength, const char* title,
       std::size_t titleLength, const char* fileFor, std::size_t fileForLength),
      {
        Module.merivaneIo.format(name, nameLength, title, titleLength, fileFor,
                                 fileForLength);
      });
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

// Counts the lines (page_counts.h); passes on the lines ignored, and tells
// |notes| of them and of the cheats with no code line.
class PageObserver : public LineObserver {
 public:
  explicit PageObserver(RunNotes* notes) : notes_(notes) {}

  bool wantsRoles() const override { return true; }

  void lineBegins(std::uint64_t lineNumber, LineRole role) override {
    (void)lineNumber;
    counter_.take(role);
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
    // The notes word only the first lines ignored; the rest they count.
    if (lostLines_.size() < RunNotes::kShownNotes) {
      lostLines_.push_back(lineNumber);
    }
  }

  // Whether the ignored line |lineNumber| was meant as a code of its cheat.
  bool lost(std::uint64_t lineNumber) const {
    for (std::uint64_t line : lostLines_) {
      if (line == lineNumber) return true;
    }
    return false;
  }

  void valueToChoose(std::uint64_t lineNumber) override {
    notes_->valueToChoose(lineNumber);
  }

  // After the last line.
  const PageCounts& counts() { return counter_.counts(); }

 private:
  RunNotes* notes_;
  PageCounter counter_;
  std::vector<std::uint64_t> lostLines_;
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
                    std::string_view why) override {
    merivaneReportLeftOut(static_cast<double>(lineNumber), name.data(),
                          name.size(), why.data(), why.size());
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

// The worker's name for a note of |kind| on the whole list; empty for the
// notes on lines and their counts, which the page gives in tables and
// counts of its own.
std::string_view wholeListNote(NoteKind kind) {
  switch (kind) {
    case NoteKind::IgnoredLine:
    case NoteKind::CheatWithoutCode:
    case NoteKind::ValueToChoose:
    case NoteKind::MoreIgnored:
    case NoteKind::MoreWithoutCode:
    case NoteKind::MoreValuesToChoose:
      return {};
    case NoteKind::Empty:
      return "empty";
    case NoteKind::LooksBinary:
      return "looksBinary";
    case NoteKind::EndsEarly:
      return "endsEarly";
    case NoteKind::NothingConverted:
      return "nothingConverted";
  }
  return {};
}

// Tells the worker the notes of |notes| on the whole list.
void reportListNotes(const RunNotes& notes) {
  NoteText note;
  for (std::size_t i = 0; notes.note(i, &note); ++i) {
    const std::string_view kind = wholeListNote(note.kind());
    if (kind.empty()) continue;
    const std::string_view words = note.words();
    merivaneReportListNote(kind.data(), kind.size(), words.data(),
                           words.size());
  }
}

// The worker's name for a note of |kind| on a line that the page's
// tables do not tell whole, or empty: a code line with a value to choose,
// and a line ignored that its cheat is written without (|lost|).
std::string_view lineNoteKind(NoteKind kind, bool lost) {
  switch (kind) {
    case NoteKind::IgnoredLine:
      return lost ? "cheatLosesLine" : "";
    case NoteKind::ValueToChoose:
      return "valueToChoose";
    case NoteKind::MoreValuesToChoose:
      return "moreValuesToChoose";
    default:
      return {};
  }
}

// Tells the worker those notes of |notes|, in the order of their lines.
void reportLineNotes(const RunNotes& notes, const PageObserver& observer) {
  NoteText note;
  for (std::size_t i = 0; notes.note(i, &note); ++i) {
    const std::uint64_t line = notes.lineOf(i);
    const std::string_view kind =
        lineNoteKind(note.kind(), observer.lost(line));
    if (kind.empty()) continue;
    const std::string_view words = note.words();
    merivaneReportLineNote(kind.data(), kind.size(), static_cast<double>(line),
                           words.data(), words.size());
  }
}

// Tells the worker the notes on reading another emulator's file: "format"
// for the detection's, on the whole file, "line" for the others.
class PageReadNotes final : public ReadNotes {
 public:
  void noted(std::uint64_t line, std::string_view text) override {
    const std::string_view kind = line == 0 ? "format" : "line";
    merivaneReportReadNote(kind.data(), kind.size(), static_cast<double>(line),
                           text.data(), text.size());
  }
};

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

// Keeps the message for how the run over |inName| and |outName| ended, and
// gives its exit status.
int keepMessage(RunStatus status, const char* inName, const char* outName) {
  MessageBuilder builder;
  const int exitStatus = reportOutcome(status, inName, outName, &builder);
  lastMessage = builder.message;
  if (!lastMessage.empty() && lastMessage.back() == '\n') {
    lastMessage.pop_back();
  }
  return exitStatus;
}

// The names of the page's downloads, of every row, as the names of one
// folder's files: "Download all" puts them side by side in its zip, and no
// two are the same.  A row that fails takes none.
FileNames pageNames;

// Whose names a conversion or an export takes: the page's rows', or, for
// the scripts of window.merivane, names of its own.
enum class NamesOf { Page, Own };

NamesOf namesOf(std::string_view names) {
  return names == "page" ? NamesOf::Page : NamesOf::Own;
}

void reportNames(std::string_view output, std::string_view stem) {
  merivaneReportNames(output.data(), output.size(), stem.data(), stem.size());
}

// The page's own format, the command line's conversion: one cheat file for
// PSEMU of each list.
constexpr std::string_view kConversionName = "psemu";
constexpr std::string_view kConversionTitle = "PSEMU";

void reportFormat(std::string_view name, std::string_view title,
                  std::string_view fileFor) {
  merivaneReportFormat(name.data(), name.size(), title.data(), title.size(),
                       fileFor.data(), fileFor.size());
}

// The request of the page's choices: |readAs| the name of an input format
// (kInputFormatNames), or "" to tell it from the content; |core| the name
// of an engine (kEngineNames), or "" for none.  False for a name that the
// core does not know.
bool pageRequest(const char* readAs, const char* core, InputRequest* request) {
  if (*readAs != '\0') {
    if (!inputFormatNamed(readAs, &request->from)) return false;
    request->fromGiven = true;
  }
  if (*core != '\0') {
    Engine engine;
    if (!engineNamed(core, &engine)) return false;
    request->targets = engineBit(engine);
  }
  return true;
}

// Counts the bytes of the cheat file for PSEMU that an export converts on
// its way: a code list's export writes its header at least.
class CountingSink final : public ByteSink {
 public:
  IoStatus write(const char*, std::size_t length) override {
    bytes_ += length;
    return IoStatus::Ok;
  }
  IoStatus close() override { return IoStatus::Ok; }
  std::uint64_t bytes() const { return bytes_; }

 private:
  std::uint64_t bytes_ = 0;
};

// A file of no format writes nothing, and is no failure: its note says so.
ExportStatus exportStatusOf(InputStatus status) {
  switch (status) {
    case InputStatus::Exported:
    case InputStatus::NoFormat:
      return ExportStatus::Ok;
    case InputStatus::ReadError:
      return ExportStatus::ReadError;
    case InputStatus::CantCreate:
      return ExportStatus::CantCreate;
    case InputStatus::CantWrite:
      return ExportStatus::CantWrite;
  }
  return ExportStatus::Ok;
}

// The formats whose files more than one engine reads, and the engines
// that a file of one may be made for alone, as --core makes it.
struct CoreChoice {
  std::string_view format;
  Engines engines;
};
constexpr CoreChoice kCoreChoices[] = {
    {"retroarch", kRetroArchCores},
    {"pcsxr", kRetroArchCores},
};

void reportChoice(std::string_view choice, std::string_view name,
                  std::string_view shown) {
  merivaneReportChoice(choice.data(), choice.size(), name.data(), name.size(),
                       shown.data(), shown.size());
}

}  // namespace

}  // namespace merivane

extern "C" {

// Converts the worker's input, the list |inName|, into the cheat file
// |outName|, or, with |names| "page", the name the page's next download of
// the list takes; returns the command line's exit status.
EMSCRIPTEN_KEEPALIVE int merivane_convert(const char* inName,
                                          const char* outName,
                                          const char* names) {
  using namespace merivane;
  const std::string_view stem = listStem(inName);
  const NamesOf owner = namesOf(names);
  // The page's names as they were, for a row that fails.
  FileNames before;
  if (owner == NamesOf::Page) before = pageNames;
  const std::string output =
      owner == NamesOf::Page ? pageNames.claim(stem, stem) : outName;
  reportNames(output, stem);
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
  if (status == RunStatus::Converted) {
    reportLineNotes(runNotes, observer);
    reportListNotes(runNotes);
  }
  merivaneReportFinished(
      static_cast<double>(counts.games), static_cast<double>(counts.cheats),
      static_cast<double>(counts.codes), static_cast<double>(counts.comments),
      static_cast<double>(counts.cheatsWithoutCode),
      static_cast<double>(counts.lines), static_cast<double>(check.nulBytes()),
      static_cast<double>(check.controlBytes()),
      static_cast<double>(check.ctrlZAt()));
  if (status != RunStatus::Converted && owner == NamesOf::Page) {
    pageNames = before;
  }
  return keepMessage(status, inName, output.c_str());
}

// Tells the format of the worker's input from its first bytes, as an
// export does (export/input_format.h), and gives its name
// (kInputFormatNames), or "" for a file of no format or one that cannot be
// read; a note on a detection that was not sure goes to the worker.
EMSCRIPTEN_KEEPALIVE const char* merivane_detect() {
  using namespace merivane;
  TextFileCheck check;
  PageSource source(&check);
  std::vector<char> first(kDetectionBytes);
  ReplaySource replay(&source, first.data(), first.size());
  Detection detection;
  if (detectInputFormat(&replay, &detection) == LinesStatus::ReadError ||
      !detection.found) {
    return "";
  }
  const std::string note = detectionNote(detection);
  if (!note.empty()) PageReadNotes().noted(0, note);
  return nameOf(detection.format).name.data();
}

// Exports the worker's input, the file |inputName|, in the format named
// |formatName|, as merivane-export's --to names it (kExportFormats), read
// as the input format named |readAs| (--from), or as its content tells
// with "", for the engine named |core| (--core), or for none with "".
// With |names| "page", the files take the names of the page's downloads.
// Returns 0, or the command line's exit status for a failure, whose
// message merivane_message gives.
EMSCRIPTEN_KEEPALIVE int merivane_export(const char* inputName,
                                         const char* formatName,
                                         const char* names, const char* readAs,
                                         const char* core) {
  using namespace merivane;
  const ExportFormatRow* format = exportFormatNamed(formatName);
  InputRequest request;
  if (format == nullptr || !pageRequest(readAs, core, &request)) {
    return kUsageStatus;
  }
  reportNames({}, listStem(inputName));
  TextFileCheck check;
  PageSource source(&check);
  // The notes on the whole list hear of the input and of the cheat file
  // for PSEMU that the export of a code list converts on its way.
  RunNotes runNotes;
  RunNotes::Source notedSource(&source, &runNotes);
  CountingSink converted;
  RunNotes::Sink notedSink(&converted, &runNotes);
  const RunStorage storage = buffers.storage();
  const NamesOf owner = namesOf(names);
  FileNames before;
  if (owner == NamesOf::Page) before = pageNames;
  FileNames own;
  PageFiles files;
  PageNotes notes;
  PageReadNotes readNotes;
  const InputStatus status = exportInput(
      &notedSource, inputName, request, &format->writer(), storage.read,
      storage.readSize, owner == NamesOf::Page ? &pageNames : &own, &files,
      &notes, &readNotes, &notedSink);
  // Of another emulator's file, what the notes say of the input alone.
  const bool wasList = converted.bytes() > 0;
  if (status == InputStatus::Exported && wasList) reportListNotes(runNotes);
  if (status == InputStatus::NoFormat && runNotes.notAList()) {
    reportListNotes(runNotes);
  }
  merivaneReportExported(static_cast<double>(check.nulBytes()),
                         static_cast<double>(check.controlBytes()),
                         static_cast<double>(check.ctrlZAt()));
  const ExportStatus exported = exportStatusOf(status);
  if (exported != ExportStatus::Ok && owner == NamesOf::Page) {
    pageNames = before;
  }
  return keepMessage(runStatusOf(exported), inputName, inputName);
}

EMSCRIPTEN_KEEPALIVE const char* merivane_message() {
  return merivane::lastMessage.c_str();
}

// The page's rows are gone: their names are free again.
EMSCRIPTEN_KEEPALIVE void merivane_forget_names() {
  merivane::pageNames = merivane::FileNames();
}

// Tells the worker of every format the page offers, in order: the command
// line's conversion first, then the exports; then the page's other
// choices, each entry by its kind: "readAs" each input format, "core:NAME"
// each engine that the files of the format NAME may be made for alone.
EMSCRIPTEN_KEEPALIVE void merivane_formats() {
  using namespace merivane;
  reportFormat(kConversionName, kConversionTitle, "list");
  for (const ExportFormatRow& row : kExportFormats) {
    // The conversion is offered once, as the command line's own.
    if (row.name == kConversionName) continue;
    reportFormat(
        row.name, row.title,
        row.writer().filesOf() == FilesOf::WholeList ? "list" : "game");
  }
  for (const InputFormatName& input : kInputFormatNames) {
    reportChoice("readAs", input.name, input.shown);
  }
  for (const CoreChoice& choice : kCoreChoices) {
    for (const EngineName& engine : kEngineNames) {
      if ((choice.engines & engineBit(engine.engine)) == 0) continue;
      reportChoice("core:" + std::string(choice.format), engine.name,
                   engine.shown);
    }
  }
}

}  // extern "C"
