// How a run of merivane ends, the same on every platform: the one message
// it prints and its exit status.

#ifndef MERIVANE_APP_OUTCOME_H_
#define MERIVANE_APP_OUTCOME_H_

#include <string_view>

namespace merivane {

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

}  // namespace merivane

#endif  // MERIVANE_APP_OUTCOME_H_
