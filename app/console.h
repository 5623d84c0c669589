// Messages on standard output or standard error, in the platform's own line
// ends: console_posix.cc, console_win32.cc.

#ifndef MERIVANE_APP_CONSOLE_H_
#define MERIVANE_APP_CONSOLE_H_

#include <string_view>

#include "textfile/file.h"

namespace merivane {

// Where a console's messages go: a run's messages to standard output, the
// notes on what it left out to standard error.
enum class ConsoleStream { Output, Errors };

// A printer of messages (run/run.h).  Each message is written whole and
// unbuffered, so that messages stand in the order they were made whichever
// way each stream goes out.  A failure to print has no one to be told to.
class Console {
 public:
  explicit Console(ConsoleStream stream) : stream_(stream) {}

  // Prints |text|, UTF-8 with LF line ends.
  void print(std::string_view text);

  // Prints |before|, then |path| as the program received it, then |after|,
  // both UTF-8 (a title, the system's words for a failure).
  // On Windows a path in any script shows as itself: through the console's
  // wide output on a console, as UTF-8 when output goes to a file or a pipe.
  void print(std::string_view before, const PathChar* path,
             std::string_view after);

 private:
  ConsoleStream stream_;
};

}  // namespace merivane

#endif  // MERIVANE_APP_CONSOLE_H_
