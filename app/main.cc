// merivane: converts an Action Replay code list into a PSEMU cheat file.
//
//   merivane infile outfile

#include <cstdlib>

#include "app/banner.h"
#include "app/console.h"
#include "app/driver.h"
#include "textfile/file.h"

#ifdef _WIN32
#define MERIVANE_MAIN wmain
#else
#define MERIVANE_MAIN main
#endif

namespace {

using merivane::NamedPath;
using merivane::Outcome;
using merivane::PathChar;
using merivane::printText;
using merivane::printWithPath;
using merivane::RunStatus;

// Prints the one message for how the conversion ended and gives the exit
// status.
int report(RunStatus status, const PathChar* infile, const PathChar* outfile) {
  const Outcome outcome = merivane::outcomeOf(status);
  if (outcome.path == NamedPath::None) {
    printText(outcome.text);
  } else {
    printWithPath(outcome.text,
                  outcome.path == NamedPath::Infile ? infile : outfile,
                  outcome.after);
  }
  return outcome.exitStatus;
}

}  // namespace

// A call of a pure virtual function is a fault of this program; it ends it
// at once.  Defined here, the program needs no C++ runtime library for it.
extern "C" void __cxa_pure_virtual() { std::abort(); }

int MERIVANE_MAIN(int argc, PathChar** argv) {
  printText(merivane::kBanner);
  if (argc != 3) {
    printText(merivane::kUsage);
    return merivane::kUsageStatus;
  }
  return report(merivane::convertFile(argv[1], argv[2]), argv[1], argv[2]);
}
