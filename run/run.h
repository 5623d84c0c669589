// A run of merivane, the same on every platform: the banner, the check of
// the arguments, the steps from two paths, or from an open input and an
// open output, to the status the run ends with, the notes on what the
// cheat file leaves out (run_notes.h) and the one message that status
// prints.  A platform brings only how it prints, how it opens files and its
// entry point.

#ifndef MERIVANE_RUN_RUN_H_
#define MERIVANE_RUN_RUN_H_

#include <cstddef>
#include <string_view>

#include "run/run_notes.h"
#include "textfile/byte_stream.h"
#include "textfile/file_error.h"
#include "textfile/text_line_reader.h"
#include "textfile/text_line_writer.h"

namespace merivane {

class LineObserver;

// Printed first by every run: the program's name and version.
extern const std::string_view kBanner;

// How a conversion ended.
enum class RunStatus {
  Converted,
  CantOpen,  // infile is missing, unreadable or a directory
  SameFile,  // outfile names infile
  // outfile is the file standard output writes to, where the messages go
  SameAsMessages,
  CantCreate,  // outfile can be neither created nor truncated
  CantRead,
  CantWrite,  // a write, the last flush or the close failed
};

// Printed, after the banner, when the arguments are not two; status 1.
constexpr std::string_view kUsage = " usage : merivane infile outfile\n\n";
constexpr int kUsageStatus = 1;

// The path a message names, as the program received it.
enum class NamedPath { None, Infile, Outfile };

// The message is |text|, or, where it names a path, |text|, the path and
// |after|.  Texts have LF line ends; each platform prints its own.
struct Outcome {
  std::string_view text;
  NamedPath path;
  std::string_view after;
  int exitStatus;
};

constexpr Outcome outcomeOf(RunStatus status) {
  switch (status) {
    case RunStatus::Converted:
      // "sucessfully" is fixed: scripts compare it, so keep it.
      return {"completed sucessfully... bye!\n", NamedPath::None, {}, 0};
    case RunStatus::CantOpen:
      return {"cant open ", NamedPath::Infile, " exiting\n", 2};
    case RunStatus::SameFile:
      return {"cant create ", NamedPath::Outfile,
              " same file as infile exiting\n", 3};
    case RunStatus::SameAsMessages:
      return {"cant create ", NamedPath::Outfile,
              " same file as standard output exiting\n", 3};
    case RunStatus::CantCreate:
      return {"cant create ", NamedPath::Outfile, " exiting\n", 3};
    case RunStatus::CantRead:
      return {"cant read ", NamedPath::Infile, " exiting\n", 4};
    case RunStatus::CantWrite:
      return {"cant write ", NamedPath::Outfile, " exiting\n", 5};
  }
  // A status without a message would be a fault of this program.
  return {{}, NamedPath::None, {}, 5};
}

// Prints the one message for how a run over |infile| and |outfile| ended,
// and gives its exit status.  |printer| is the platform's, with
//   print(text)                 prints a text alone;
//   print(before, path, after)  prints a text, a |Path| as the program
//                               received it, and a text, as one message.
template <typename Printer, typename Path>
int reportOutcome(RunStatus status, const Path& infile, const Path& outfile,
                  Printer* printer) {
  const Outcome outcome = outcomeOf(status);
  if (outcome.path == NamedPath::None) {
    printer->print(outcome.text);
  } else {
    printer->print(outcome.text,
                   outcome.path == NamedPath::Infile ? infile : outfile,
                   outcome.after);
  }
  return outcome.exitStatus;
}

// Why a run failed, as the system said, and the file it said it of: the
// note printed before the failure's message (reportFailureReason).
struct RunFailure {
  NamedPath path = NamedPath::None;
  SystemError error;
};

// The file a failure of |status| is about: the input that cannot be opened
// or read, the output that cannot be created or written.
constexpr NamedPath failedPathOf(RunStatus status) {
  switch (status) {
    case RunStatus::CantOpen:
    case RunStatus::CantRead:
      return NamedPath::Infile;
    case RunStatus::CantCreate:
    case RunStatus::CantWrite:
      return NamedPath::Outfile;
    case RunStatus::Converted:
    case RunStatus::SameFile:
    case RunStatus::SameAsMessages:
      break;
  }
  return NamedPath::None;
}

// Gives |status|, and keeps in |*failure|, if there is one, the reason
// that |file| has for it (SystemError lastError() const, as every
// platform's File has).
template <typename File>
RunStatus failedAt(RunStatus status, const File& file, RunFailure* failure) {
  if (failure != nullptr) *failure = {failedPathOf(status), file.lastError()};
  return status;
}

// Prints, through |printer| as reportNotes does, the system's reason for a
// run's failure, when it gave one, as in
// "merivane: ro/out.cht: Permission denied".
template <typename Printer, typename Path>
void reportFailureReason(const RunFailure& failure, const Path& infile,
                         const Path& outfile, Printer* printer) {
  if (!failure.error.failed() || failure.path == NamedPath::None) return;
  char text[200] = {':', ' '};
  const std::string_view words =
      describeSystemError(failure.error, text + 2, sizeof text - 3);
  if (words.empty()) return;
  text[2 + words.size()] = '\n';
  printer->print(kNotePrefix,
                 failure.path == NamedPath::Infile ? infile : outfile,
                 std::string_view(text, words.size() + 3));
}

// The reader's window and the writer's buffer that one run works in, as
// convertStreams takes them.  Storage too small, or missing with a size of
// 0, makes the run fail cleanly.
struct RunStorage {
  char* read;
  std::size_t readSize;
  char* write;
  std::size_t writeSize;
};

// The storage of a run with a read window of |kReadWindow| bytes and a
// write buffer of |kWriteBuffer|.  Declared with static storage, it lies in
// the program's zero-filled data: nothing is allocated for it, and the
// system gives its pages as they are touched, so a small file pays for no
// more of it than it fills.  Aligned to a cache line, where the scanner
// reads it a block at a time.
template <std::size_t kReadWindow, std::size_t kWriteBuffer>
struct RunBuffers {
  alignas(64) char read[TextLineReader::storageFor(kReadWindow)];
  alignas(64) char write[TextLineWriter::storageFor(kWriteBuffer)];

  RunStorage storage() { return {read, sizeof read, write, sizeof write}; }
};

// The command line's and the page's: 64 KiB each, which the system's own
// transfers fill and the cache holds.
using DesktopRunBuffers = RunBuffers<64 * 1024, 64 * 1024>;

// Converts the code list that |source| gives into the cheat file that |sink|
// takes, through a reader and a writer in |storage|, and closes |sink|.  The
// input is the caller's to close, after.  |observer|, if there is one, is
// given a report of the lines left out; the conversion writes the same
// bytes with it as without.  A source that can be read again is read twice
// when the report has something to say, once otherwise (run.cc).  Returns
// Converted, CantRead or CantWrite.
RunStatus convertStreams(ByteSource* source, ByteSink* sink,
                         const RunStorage& storage,
                         LineObserver* observer = nullptr);

// The steps of a run over two files by path: opens |infile|, refuses an
// |outfile| that names it, creates |outfile|, converts with convertStreams
// and closes the input.  Nothing is created or truncated unless |infile|
// opens and |outfile| is another file, and the output is closed before the
// input, on every path.  |File| is a platform's file that opens a |Path|
// (textfile/file.h, dos/file.h).  |notes|, if there are any, hear of the
// conversion; the conversion goes the same way with them as without.
// |failure|, if there is one, takes the system's reason for a failure.
template <typename File, typename Path>
RunStatus convertFiles(const Path& infile, const Path& outfile,
                       const RunStorage& storage, RunNotes* notes = nullptr,
                       RunFailure* failure = nullptr) {
  // From here on the input is open; it is closed, unchecked, by the file's
  // destructor on every early return, after the output.
  File in;
  if (!in.openForReading(infile)) {
    return failedAt(RunStatus::CantOpen, in, failure);
  }
  // Writing to the input would truncate it unread.  The name is looked at
  // first, so that the input is not even opened for writing; the file that
  // opens is looked at again before it is truncated.
  if (in.isNamedBy(outfile)) return RunStatus::SameFile;
  File out;
  switch (out.openForWriting(outfile, &in)) {
    case WriteOpen::Opened:
      break;
    case WriteOpen::SameFile:
      return RunStatus::SameFile;
    case WriteOpen::StandardOutput:
      return RunStatus::SameAsMessages;
    case WriteOpen::Failed:
      return failedAt(RunStatus::CantCreate, out, failure);
  }

  FileSourceOf<File> source(&in);
  FileSinkOf<File> sink(&out);
  RunStatus status;
  if (notes == nullptr) {
    status = convertStreams(&source, &sink, storage);
  } else {
    RunNotes::Source notedSource(&source, notes);
    RunNotes::Sink notedSink(&sink, notes);
    status = convertStreams(&notedSource, &notedSink, storage, notes);
  }
  // The input was only read: nothing of it can be lost at its close.
  (void)in.close();
  if (status == RunStatus::CantRead) return failedAt(status, in, failure);
  if (status == RunStatus::CantWrite) return failedAt(status, out, failure);
  return status;
}

// Prints the notes of a run over |infile| through |printer|, as
// reportOutcome prints its message: each note as kNotePrefix, the path and
// the note's text.
template <typename Printer, typename Path>
void reportNotes(const RunNotes& notes, const Path& infile, Printer* printer) {
  NoteText text;
  for (std::size_t i = 0; notes.note(i, &text); ++i) {
    printer->print(kNotePrefix, infile, text.text());
  }
}

// The whole run of the command line `merivane infile outfile`: prints the
// banner, checks that the arguments are two, converts the files, prints
// the notes through |notesPrinter| when the list converted, or the
// system's reason for its failure, and the message through |printer|;
// gives the exit status.  |argv| holds |argc| arguments,
// the program's name first, each of which makes a |Path|.
template <typename File, typename Path, typename Printer, typename Argument>
int runCommandLine(int argc, Argument* const* argv, Printer* printer,
                   Printer* notesPrinter, const RunStorage& storage) {
  printer->print(kBanner);
  if (argc != 3) {
    printer->print(kUsage);
    return kUsageStatus;
  }
  const Path infile(argv[1]);
  const Path outfile(argv[2]);
  RunNotes notes;
  RunFailure failure;
  const RunStatus status =
      convertFiles<File>(infile, outfile, storage, &notes, &failure);
  if (status == RunStatus::Converted) {
    reportNotes(notes, infile, notesPrinter);
  } else {
    reportFailureReason(failure, infile, outfile, notesPrinter);
  }
  return reportOutcome(status, infile, outfile, printer);
}

}  // namespace merivane

#endif  // MERIVANE_RUN_RUN_H_
