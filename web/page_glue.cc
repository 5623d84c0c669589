// The converter as the page's worker runs it: the command line's own run
// (convertStreams) and its own messages (reportOutcome), over the worker's
// input and output, and the export of a list or of another emulator's file
// to another emulator's cheat files (page_export.cc); the formats and
// choices the page offers (merivane_formats, there too), and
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

#include "web/page_glue.h"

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
#include "export/file_mark.h"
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

// The last conversion's message, for the worker to fetch.
std::string lastMessage;

}  // namespace

DesktopRunBuffers buffers;
FileNames pageNames;

IoStatus PageSource::read(char* buffer, std::size_t capacity,
                          std::size_t* length) {
  int n = merivaneReadInput(buffer, capacity);
  if (n < 0) return IoStatus::Error;
  *length = static_cast<std::size_t>(n);
  check_->see(buffer, *length);
  return IoStatus::Ok;
}

FileStatus PageFiles::writeFile(std::string_view name, std::string_view bytes) {
  const std::string file = markedFile(format_, listName_, bytes);
  return merivaneWriteGameFile(name.data(), name.size(), file.data(),
                               file.size()) == 0
             ? FileStatus::Ok
             : FileStatus::CantWrite;
}

void PageNotes::lineIgnored(std::uint64_t lineNumber,
                            std::string_view firstPiece, IgnoredBecause why) {
  reportIgnored(lineNumber, firstPiece, why);
}

void PageNotes::cheatLeftOut(std::uint64_t lineNumber, std::string_view name,
                             std::string_view why) {
  merivaneReportLeftOut(static_cast<double>(lineNumber), name.data(),
                        name.size(), why.data(), why.size());
}

void PageNotes::gameLeftOut(std::uint64_t lineNumber, std::string_view title) {
  merivaneReportGameLeftOut(static_cast<double>(lineNumber), title.data(),
                            title.size());
}

void PageNotes::fileWritten(std::string_view, std::size_t cheats) {
  merivaneReportWritten(static_cast<double>(cheats));
}

void PageReadNotes::noted(std::uint64_t line, std::string_view text,
                          NoteAbout about) {
  const std::string_view kind = about == NoteAbout::Input ? "format" : "line";
  merivaneReportReadNote(kind.data(), kind.size(), static_cast<double>(line),
                         text.data(), text.size());
}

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

void reportNames(std::string_view output, std::string_view stem) {
  merivaneReportNames(output.data(), output.size(), stem.data(), stem.size());
}

void reportExported(const TextFileCheck& check) {
  merivaneReportExported(static_cast<double>(check.nulBytes()),
                         static_cast<double>(check.controlBytes()),
                         static_cast<double>(check.ctrlZAt()));
}

void reportFormat(std::string_view name, std::string_view title,
                  std::string_view fileFor) {
  merivaneReportFormat(name.data(), name.size(), title.data(), title.size(),
                       fileFor.data(), fileFor.size());
}

void reportChoice(std::string_view choice, std::string_view name,
                  std::string_view shown) {
  merivaneReportChoice(choice.data(), choice.size(), name.data(), name.size(),
                       shown.data(), shown.size());
}

int keepMessage(RunStatus status, const char* inName, const char* outName) {
  MessageBuilder builder;
  const int exitStatus = reportOutcome(status, inName, outName, &builder);
  lastMessage = builder.message;
  if (!lastMessage.empty() && lastMessage.back() == '\n') {
    lastMessage.pop_back();
  }
  return exitStatus;
}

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

EMSCRIPTEN_KEEPALIVE const char* merivane_message() {
  return merivane::lastMessage.c_str();
}

// The page's rows are gone: their names are free again.
EMSCRIPTEN_KEEPALIVE void merivane_forget_names() {
  merivane::pageNames = merivane::FileNames();
}

}  // extern "C"
