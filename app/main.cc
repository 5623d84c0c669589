// merivane: converts an Action Replay code list into a PSEMU cheat file.
//
//   merivane infile outfile

#include <filesystem>

#include "app/banner.h"
#include "app/console.h"
#include "app/driver.h"

#ifdef _WIN32
#define MERIVANE_MAIN wmain
using ArgChar = wchar_t;
#else
#define MERIVANE_MAIN main
using ArgChar = char;
#endif

namespace {

using merivane::NamedPath;
using merivane::Outcome;
using merivane::printText;
using merivane::printWithPath;
using merivane::RunStatus;

// Prints the one message for how the conversion ended and gives the exit
// status.
int report(RunStatus status, const std::filesystem::path& infile,
           const std::filesystem::path& outfile) {
  const Outcome outcome = merivane::outcomeOf(status);
  if (outcome.path == NamedPath::kNone) {
    printText(outcome.text);
  } else {
    printWithPath(outcome.text,
                  outcome.path == NamedPath::kInfile ? infile : outfile,
                  outcome.after);
  }
  return outcome.exitStatus;
}

}  // namespace

int MERIVANE_MAIN(int argc, ArgChar** argv) {
  printText(merivane::kBanner);
  if (argc != 3) {
    printText(merivane::kUsage);
    return merivane::kUsageStatus;
  }
  const std::filesystem::path infile(argv[1]);
  const std::filesystem::path outfile(argv[2]);
  return report(merivane::convertFile(infile, outfile), infile, outfile);
}
