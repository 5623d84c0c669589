// merivane for DOS: converts an Action Replay code list into a PSEMU cheat
// file.
//
//   MERIVANE infile outfile

#include "dos/console.h"
#include "dos/file.h"
#include "dos/start.h"
#include "run/run.h"

namespace {

// The buffers live in the .COM's one segment, beside the code and the
// stack: a few KiB each, which is about what DOS moves in one call anyway.
merivane::RunBuffers<4096, 4096> buffers;

}  // namespace

int programMain(int argc, char** argv) {
  merivane::Console notes(merivane::ConsoleStream::Errors);
  merivane::Console console(merivane::ConsoleStream::Output);
  return merivane::runCommandLine<merivane::File, merivane::FilePath>(
      argc, argv, &console, &notes, buffers.storage());
}
