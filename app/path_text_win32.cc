// Paths on Windows: wide characters, to and from UTF-8.

#include <windows.h>

#include <cwchar>

#include "app/path_text.h"

namespace merivane {

namespace {

wchar_t temporary[32768];
// Nonzero only while the buffer above holds a whole path; the system calls the handler on a thread
// of its own.
volatile LONG temporaryArmed = 0;
bool handlerInstalled = false;

// Ctrl-C, Ctrl-Break or the console's closing: the temporary file is
// removed, and the program ends as it would have.
BOOL WINAPI onInterrupt(DWORD) {
  if (temporaryArmed != 0) DeleteFileW(temporary);
  // FALSE passes the event on to the next handler, by default the one that ends the process.
  return FALSE;
}

}  // namespace

void removeOnInterrupt(const PathChar* path) {
  temporaryArmed = 0;
  if (path == nullptr) return;
  if (!handlerInstalled) {
    // If this fails the flag stays false, and the next call with a path tries again.
    handlerInstalled = SetConsoleCtrlHandler(onInterrupt, TRUE) != 0;
  }
  const std::size_t length = std::wcslen(path);
  // At most 32767 characters fit beside the null; a longer path stays disarmed.
  if (length >= sizeof temporary / sizeof temporary[0]) return;
  std::wmemcpy(temporary, path, length + 1);
  temporaryArmed = 1;
}

bool isPathSeparator(PathChar c) { return c == L'\\' || c == L'/'; }

void appendUtf8(std::string_view text, PathString* path) {
  if (text.empty()) return;
  // This call only counts: the two bytes C3 A9 give 1. With the length passed, no terminator is
  // counted.
  const int count = MultiByteToWideChar(
      CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (count <= 0) return;
  const std::size_t start = path->size();
  path->resize(start + static_cast<std::size_t>(count));
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      &(*path)[start], count);
}

std::string utf8Of(const PathString& path) {
  std::string utf8;
  if (path.empty()) return utf8;
  const int count = WideCharToMultiByte(CP_UTF8, 0, path.data(),
                                        static_cast<int>(path.size()), nullptr,
                                        0, nullptr, nullptr);
  // A failed conversion gives an empty string.
  if (count <= 0) return utf8;
  utf8.resize(static_cast<std::size_t>(count));
  WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                      &utf8[0], count, nullptr, nullptr);
  return utf8;
}

}  // namespace merivane
