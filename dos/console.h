// Messages on the DOS console, standard output or standard error, with CR
// LF line ends.

#ifndef MERIVANE_DOS_CONSOLE_H_
#define MERIVANE_DOS_CONSOLE_H_

#include <string_view>

#include "dos/file.h"

namespace merivane {

// Where a console's messages go: a run's messages to standard output,
// handle 1, which the command line can redirect; the notes on what it left
// out to standard error, handle 2, which DOS shows on the screen.
enum class ConsoleStream { Output, Errors };

// A printer of a run's messages (run/run.h).  Texts are written with
// LF line ends and printed as the console wants them: each LF as CR LF.
class Console {
 public:
  explicit Console(ConsoleStream stream) : stream_(stream) {}

  // Prints |text|.
  void print(std::string_view text);
  // Prints |before|, the name |path| as the command line gave it, and
  // |after|.
  void print(std::string_view before, const FilePath& path,
             std::string_view after);

 private:
  ConsoleStream stream_;
};

}  // namespace merivane

#endif  // MERIVANE_DOS_CONSOLE_H_
