/*
 * Gathers text in a small stack buffer, adding a CR before each LF, and passes it to DOS a
 * bufferful at a time.
 */
#include "dos/console.h"

#include "dos/dos_calls.h"

namespace merivane {

void Console::print(std::string_view text) {
  const dos::Handle handle = stream_ == ConsoleStream::Errors
                                 ? dos::kStandardError
                                 : dos::kStandardOutput;
  char line[128];
  std::size_t used = 0;
  for (char c : text) {
    // Room for CR LF.
    if (used + 2 > sizeof line) {
      std::size_t written;
      // The console has nowhere to report its own failure.
      (void)dos::write(handle, line, used, &written);
      used = 0;
    }
    // A text that already held CR LF would get a second CR.
    if (c == '\n') line[used++] = '\r';
    line[used++] = c;
  }
  std::size_t written;
  // Nothing is left only for an empty text, and dos::write takes no length of 0.
  if (used > 0) (void)dos::write(handle, line, used, &written);
}

void Console::print(std::string_view before, const FilePath& path,
                    std::string_view after) {
  print(before);
  print(path.c_str());
  print(after);
}

}  // namespace merivane
