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

constexpr int kExitUsage = 1;

// The message and exit status of each way a conversion can end.
struct Outcome {
  merivane::RunStatus status;
  const char* before;
  bool namesInfile;
  const char* after;
  int exitStatus;
};

constexpr Outcome kOutcomes[] = {
    {merivane::RunStatus::kConverted, "completed sucessfully... bye!\n", false,
     nullptr, 0},
    {merivane::RunStatus::kCantOpen, "cant open ", true, " exiting\n", 2},
    {merivane::RunStatus::kSameFile, "cant create ", false,
     " same file as infile exiting\n", 3},
    {merivane::RunStatus::kCantCreate, "cant create ", false, " exiting\n", 3},
    {merivane::RunStatus::kCantRead, "cant read ", true, " exiting\n", 4},
    {merivane::RunStatus::kCantWrite, "cant write ", false, " exiting\n", 5},
};

}  // namespace

int MERIVANE_MAIN(int argc, ArgChar** argv) {
  merivane::printText("\nmerivane v" MERIVANE_VERSION "\n");
  if (argc != 3) {
    merivane::printText(" usage : merivane infile outfile\n\n");
    return kExitUsage;
  }
  const std::filesystem::path infile(argv[1]);
  const std::filesystem::path outfile(argv[2]);
  merivane::RunStatus status = merivane::convertFile(infile, outfile);
  for (const Outcome& outcome : kOutcomes) {
    if (outcome.status != status) continue;
    if (outcome.after == nullptr) {
      merivane::printText(outcome.before);
    } else {
      merivane::printWithPath(outcome.before,
                              outcome.namesInfile ? infile : outfile,
                              outcome.after);
    }
    return outcome.exitStatus;
  }
  return kExitUsage;  // not reached: every status has its row
}
