// The console on Windows: wide characters on a console, so that a path in
// any script shows as itself, and UTF-8 into a file or a pipe.

#include <windows.h>

#include "app/console.h"

namespace merivane {

namespace {

// A message is the texts and a path no longer than a command line: 32767
// characters at most.  Built here, nothing is allocated for it.
constexpr std::size_t kMaxMessage = 32768 + 256;
wchar_t wideMessage[kMaxMessage];
char utf8Message[3 * kMaxMessage];

// Appends the UTF-8 |text| to the message at |*length|, each LF as CR LF:
// the program's texts are ASCII, the system's reasons may be in any
// language.
void widen(std::string_view text, std::size_t* length) {
  while (!text.empty() && *length + 2 <= kMaxMessage) {
    const std::size_t lf = text.find('\n');
    const std::string_view line = text.substr(0, lf);
    const int room = static_cast<int>(kMaxMessage - 2 - *length);
    if (!line.empty() && room > 0) {
      const int count = MultiByteToWideChar(CP_UTF8, 0, line.data(),
                                            static_cast<int>(line.size()),
                                            wideMessage + *length, room);
      if (count > 0) *length += static_cast<std::size_t>(count);
    }
    if (lf == std::string_view::npos) return;
    wideMessage[(*length)++] = L'\r';
    wideMessage[(*length)++] = L'\n';
    text.remove_prefix(lf + 1);
  }
}

// Messages are printed whole and unbuffered, so that they stand in the order
// they were made whichever way they go out.
void printMessage(ConsoleStream stream, std::size_t length) {
  HANDLE out = GetStdHandle(
      stream == ConsoleStream::Errors ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (out == INVALID_HANDLE_VALUE || length == 0) return;
  DWORD mode;
  DWORD written;
  if (GetConsoleMode(out, &mode)) {
    WriteConsoleW(out, wideMessage, static_cast<DWORD>(length), &written,
                  nullptr);
    return;
  }
  int size = WideCharToMultiByte(
      CP_UTF8, 0, wideMessage, static_cast<int>(length), utf8Message,
      static_cast<int>(sizeof utf8Message), nullptr, nullptr);
  // The line ends are made above; the bytes go out as they are.
  const char* p = utf8Message;
  while (size > 0 &&
         WriteFile(out, p, static_cast<DWORD>(size), &written, nullptr) &&
         written > 0) {
    p += written;
    size -= static_cast<int>(written);
  }
}

}  // namespace

void Console::print(std::string_view text) {
  std::size_t length = 0;
  widen(text, &length);
  printMessage(stream_, length);
}

void Console::print(std::string_view before, const PathChar* path,
                    std::string_view after) {
  std::size_t length = 0;
  widen(before, &length);
  for (; *path != L'\0' && length + 256 < kMaxMessage; ++path) {
    wideMessage[length++] = *path;
  }
  widen(after, &length);
  printMessage(stream_, length);
}

}  // namespace merivane
