// merivane: converts an Action Replay code list into a PSEMU cheat file.
//
//   merivane infile outfile

#include <filesystem>

#include "app/console.h"
#include "app/driver.h"

#ifndef MERIVANE_VERSION
#error "MERIVANE_VERSION comes from the build"
#endif

#ifdef _WIN32
#define MERIVANE_MAIN wmain
using ArgChar = wchar_t;
#else
#define MERIVANE_MAIN main
using ArgChar = char;
#endif

namespace {

using merivane::printText;
using merivane::printWithPath;
using merivane::RunStatus;

// Prints the one message for how the conversion ended and gives the exit
// status.
int report(RunStatus status, const std::filesystem::path& infile,
           const std::filesystem::path& outfile) {
  switch (status) {
    case RunStatus::kConverted:
      // "sucessfully" is fixed: scripts compare it, so keep it.
      printText("completed sucessfully... bye!\n");
      return 0;
    case RunStatus::kCantOpen:
      printWithPath("cant open ", infile, " exiting\n");
      return 2;
    case RunStatus::kSameFile:
      printWithPath("cant create ", outfile, " same file as infile exiting\n");
      return 3;
    case RunStatus::kCantCreate:
      printWithPath("cant create ", outfile, " exiting\n");
      return 3;
    case RunStatus::kCantRead:
      printWithPath("cant read ", infile, " exiting\n");
      return 4;
    case RunStatus::kCantWrite:
      printWithPath("cant write ", outfile, " exiting\n");
      return 5;
  }
  return 5;  // a status without a message would be a fault of this program
}

}  // namespace

int MERIVANE_MAIN(int argc, ArgChar** argv) {
  printText("\nmerivane v" MERIVANE_VERSION "\n");
  if (argc != 3) {
    printText(" usage : merivane infile outfile\n\n");
    return 1;
  }
  const std::filesystem::path infile(argv[1]);
  const std::filesystem::path outfile(argv[2]);
  return report(merivane::convertFile(infile, outfile), infile, outfile);
}
