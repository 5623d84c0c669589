// The export, as the page's worker runs it: of a code list or of another
// emulator's cheat file, into the files of any format (exportInput, as
// merivane-export's), its format told from its content (merivane_detect)
// or given; and the formats and other choices the page offers
// (merivane_formats).  The worker's side of each call is told in
// page_glue.cc.

#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/code_types.h"
#include "export/export_formats.h"
#include "export/file_lines.h"
#include "export/file_names.h"
#include "export/input_export.h"
#include "export/input_format.h"
#include "run/run.h"
#include "run/run_notes.h"
#include "textfile/byte_stream.h"
#include "textfile/text_file_check.h"
#include "web/page_glue.h"

namespace merivane {

namespace {

// The page's own format, the command line's conversion: one cheat file for
// PSEMU of each list.
constexpr std::string_view kConversionName = "psemu";
constexpr std::string_view kConversionTitle = "PSEMU";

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

}  // namespace

}  // namespace merivane

extern "C" {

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
  if (!note.empty()) PageReadNotes().noted(0, note, NoteAbout::Input);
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
  PageFiles files(format->name, inputName);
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
  reportExported(check);
  const ExportStatus exported = exportStatusOf(status);
  if (exported != ExportStatus::Ok && owner == NamesOf::Page) {
    pageNames = before;
  }
  return keepMessage(runStatusOf(exported), inputName, inputName);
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
