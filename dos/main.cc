// merivane for DOS: converts an Action Replay code list into a PSEMU cheat
// file.
//
//   MERIVANE infile outfile

#include <cstddef>

#include "app/conversion.h"
#include "app/outcome.h"
#include "dos/console.h"
#include "dos/file.h"
#include "dos/start.h"
#include "textfile/text_line_reader.h"
#include "textfile/text_line_writer.h"

#ifndef MERIVANE_VERSION
#error "MERIVANE_VERSION comes from the build"
#endif

namespace merivane {

namespace {

// The buffers live in the .COM's one segment, beside the code and the
// stack: a few KiB each, which is about what DOS moves in one call anyway.
constexpr std::size_t kReadWindow = 4096;
constexpr std::size_t kWriteCapacity = 4096;

char readStorage[TextLineReader::storageFor(kReadWindow)];
char writeStorage[TextLineWriter::storageFor(kWriteCapacity)];

RunStatus convertFile(const FilePath& infile, const FilePath& outfile) {
  File in;
  if (!in.openForReading(infile)) return RunStatus::kCantOpen;
  // From here on the input is open; it is closed, unchecked, by its
  // destructor on every early return, after the output.
  if (sameFile(infile, outfile)) return RunStatus::kSameFile;
  File out;
  if (!out.openForWriting(outfile)) return RunStatus::kCantCreate;

  FileSource source(&in);
  FileSink sink(&out);
  RunStatus status =
      convertStreams(&source, &sink, readStorage, sizeof readStorage,
                     writeStorage, sizeof writeStorage);
  // The input was only read: nothing of it can be lost at its close.
  (void)in.close();
  return status;
}

// Prints the one message for how the conversion ended and gives the exit
// status: the same as on every platform.
int report(RunStatus status, const FilePath& infile, const FilePath& outfile) {
  const Outcome outcome = outcomeOf(status);
  printText(outcome.text);
  if (outcome.path != NamedPath::kNone) {
    printText(outcome.path == NamedPath::kInfile ? infile.c_str()
                                                 : outfile.c_str());
    printText(outcome.after);
  }
  return outcome.exitStatus;
}

}  // namespace

}  // namespace merivane

int programMain(int argc, char** argv) {
  merivane::printText("\nmerivane v" MERIVANE_VERSION "\n");
  if (argc != 3) {
    merivane::printText(merivane::kUsage);
    return merivane::kUsageStatus;
  }
  const merivane::FilePath infile(argv[1]);
  const merivane::FilePath outfile(argv[2]);
  return merivane::report(merivane::convertFile(infile, outfile), infile,
                          outfile);
}
