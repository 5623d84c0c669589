// Messages on standard output, in the platform's own line ends.

#ifndef MERIVANE_APP_CONSOLE_H_
#define MERIVANE_APP_CONSOLE_H_

#include <string_view>

#include "textfile/file.h"

namespace merivane {

// Standard output, the printer of a run's messages (convert/run.h).
class Console {
 public:
  // Prints |text|, ASCII with LF line ends.
  void print(std::string_view text);

  // Prints |before|, then |path| as the program received it, then |after|.
  // On Windows a path in any script shows as itself: through the console's
  // wide output on a console, as UTF-8 when output goes to a file or a pipe.
  void print(std::string_view before, const PathChar* path,
             std::string_view after);
};

}  // namespace merivane

#endif  // MERIVANE_APP_CONSOLE_H_
