#include "app/console.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/uio.h>
#include <unistd.h>
#endif

namespace merivane {

namespace {

#ifdef _WIN32
// A message is the texts and a path no longer than a command line: 32767
// characters at most.  Built here, nothing is allocated for it.
constexpr std::size_t kMaxMessage = 32768 + 256;
wchar_t wideMessage[kMaxMessage];
char utf8Message[3 * kMaxMessage];

// Appends |ascii| to the message at |*length|, each LF as CR LF.
void widen(std::string_view ascii, std::size_t* length) {
  for (char c : ascii) {
    if (*length + 2 > kMaxMessage) return;
    if (c == '\n') wideMessage[(*length)++] = L'\r';
    wideMessage[(*length)++] =
        static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
}

// Messages are printed whole and unbuffered, so that they stand in the order
// they were made whichever way they go out.
void printMessage(std::size_t length) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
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
#else
// Writes the |count| parts in |parts| to standard output in one call where
// the system takes them so, and in as many as it needs otherwise.
void writeOut(struct iovec* parts, int count) {
  while (count > 0) {
    ssize_t n = ::writev(STDOUT_FILENO, parts, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // nothing to tell the failure to
    }
    std::size_t done = static_cast<std::size_t>(n);
    while (count > 0 && done >= parts->iov_len) {
      done -= parts->iov_len;
      ++parts;
      --count;
    }
    if (count > 0) {
      parts->iov_base = static_cast<char*>(parts->iov_base) + done;
      parts->iov_len -= done;
    }
  }
}

struct iovec partOf(std::string_view text) {
  return {const_cast<char*>(text.data()), text.size()};
}
#endif

}  // namespace

void Console::print(std::string_view text) {
#ifdef _WIN32
  std::size_t length = 0;
  widen(text, &length);
  printMessage(length);
#else
  struct iovec parts[] = {partOf(text)};
  writeOut(parts, 1);
#endif
}

void Console::print(std::string_view before, const PathChar* path,
                    std::string_view after) {
#ifdef _WIN32
  std::size_t length = 0;
  widen(before, &length);
  for (; *path != L'\0' && length + 256 < kMaxMessage; ++path) {
    wideMessage[length++] = *path;
  }
  widen(after, &length);
  printMessage(length);
#else
  struct iovec parts[] = {partOf(before), partOf(path), partOf(after)};
  writeOut(parts, 3);
#endif
}

}  // namespace merivane
