// merivane for DOS: converts an Action Replay code list into a PSEMU cheat
// file.
//
//   MERIVANE infile outfile

#include <cstddef>

#include "app/banner.h"
#include "app/conversion.h"
#include "app/outcome.h"
#include "dos/console.h"
#include "dos/file.h"
#include "dos/start.h"
#include "textfile/text_line_reader.h"
#include "textfile/text_line_writer.h"

namespace merivane {

namespace {

// The buffers live in the .COM's one segment, beside the code and the
// stack: a few KiB each, which is about what DOS moves in one call anyway.
constexpr std::size_t kReadWindow = 4096;
constexpr std::size_t kWriteCapacity = 4096;

char readStorage[TextLineReader::storageFor(kReadWindow)];
char writeStorage[TextLineWriter::storageFor(kWriteCapacity)];

// Prints the one message for how the conversion ended, through the DOS
// console, and gives the exit status.
int report(RunStatus status, const FilePath& infile, const FilePath& outfile) {
  const Outcome outcome = outcomeOf(status);
  printText(outcome.text);
  if (outcome.path != NamedPath::None) {
    printText(outcome.path == NamedPath::Infile ? infile.c_str()
                                                : outfile.c_str());
    printText(outcome.after);
  }
  return outcome.exitStatus;
}

}  // namespace

}  // namespace merivane

int programMain(int argc, char** argv) {
  using namespace merivane;
  printText(kBanner);
  if (argc != 3) {
    printText(kUsage);
    return kUsageStatus;
  }
  const FilePath infile(argv[1]);
  const FilePath outfile(argv[2]);
  return report(
      convertFiles<File>(infile, outfile, readStorage, sizeof readStorage,
                         writeStorage, sizeof writeStorage),
      infile, outfile);
}
