// merivane: converts an Action Replay code list into a PSEMU cheat file.
//
//   merivane infile outfile

#include <cstdlib>

#include "app/console.h"
#include "run/run.h"
#include "textfile/file.h"

#ifdef _WIN32
#define MERIVANE_MAIN wmain
#else
#define MERIVANE_MAIN main
#endif

namespace {

merivane::DesktopRunBuffers buffers;

}  // namespace

// A call of a pure virtual function is a fault of this program; it ends it
// at once.  Defined here, the program needs no C++ runtime library for it.
extern "C" void __cxa_pure_virtual() { std::abort(); }

int MERIVANE_MAIN(int argc, merivane::PathChar** argv) {
  using merivane::PathChar;
  merivane::Console console(merivane::ConsoleStream::Output);
  merivane::Console notes(merivane::ConsoleStream::Errors);
  return merivane::runCommandLine<merivane::File, const PathChar*>(
      argc, argv, &console, &notes, buffers.storage());
}
