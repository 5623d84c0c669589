// How a run of merivane ends, the same on every platform: the one message
// it prints and its exit status.

#ifndef MERIVANE_APP_OUTCOME_H_
#define MERIVANE_APP_OUTCOME_H_

#include <string_view>

namespace merivane {

// How a conversion ended.
enum class RunStatus {
  kConverted,
  kCantOpen,  // infile is missing, unreadable or a directory
  kSameFile,  // outfile names infile
  // outfile is the file standard output writes to, where the messages go
  kSameAsMessages,
  kCantCreate,  // outfile can be neither created nor truncated
  kCantRead,
  kCantWrite,  // a write, the last flush or the close failed
};

// Printed, after the banner, when the arguments are not two; status 1.
constexpr std::string_view kUsage = " usage : merivane infile outfile\n\n";
constexpr int kUsageStatus = 1;

// The path a message names, as the program received it.
enum class NamedPath { kNone, kInfile, kOutfile };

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
    case RunStatus::kConverted:
      // "sucessfully" is fixed: scripts compare it, so keep it.
      return {"completed sucessfully... bye!\n", NamedPath::kNone, {}, 0};
    case RunStatus::kCantOpen:
      return {"cant open ", NamedPath::kInfile, " exiting\n", 2};
    case RunStatus::kSameFile:
      return {"cant create ", NamedPath::kOutfile,
              " same file as infile exiting\n", 3};
    case RunStatus::kSameAsMessages:
      return {"cant create ", NamedPath::kOutfile,
              " same file as standard output exiting\n", 3};
    case RunStatus::kCantCreate:
      return {"cant create ", NamedPath::kOutfile, " exiting\n", 3};
    case RunStatus::kCantRead:
      return {"cant read ", NamedPath::kInfile, " exiting\n", 4};
    case RunStatus::kCantWrite:
      return {"cant write ", NamedPath::kOutfile, " exiting\n", 5};
  }
  // A status without a message would be a fault of this program.
  return {{}, NamedPath::kNone, {}, 5};
}

}  // namespace merivane

#endif  // MERIVANE_APP_OUTCOME_H_
