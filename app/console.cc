#include "app/console.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace merivane {

namespace {

#ifdef _WIN32
std::wstring widen(std::string_view ascii) {
  std::wstring wide;
  for (char c : ascii) {
    if (c == '\n') wide += L'\r';
    wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  return wide;
}

std::string toUtf8(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(),
                                 static_cast<int>(wide.size()), nullptr, 0,
                                 nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                      bytes.data(), size, nullptr, nullptr);
  return bytes;
}

// Messages are printed whole and unbuffered, so that they stand in the order
// they were made whichever way they go out.
void print(const std::wstring& message) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode;
  if (out != INVALID_HANDLE_VALUE && GetConsoleMode(out, &mode)) {
    DWORD written;
    WriteConsoleW(out, message.data(), static_cast<DWORD>(message.size()),
                  &written, nullptr);
    return;
  }
  std::string bytes = toUtf8(message);
  // The line ends are made above; the runtime must not make them again.
  _setmode(_fileno(stdout), _O_BINARY);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}
#endif

}  // namespace

void printText(std::string_view text) {
#ifdef _WIN32
  print(widen(text));
#else
  std::fwrite(text.data(), 1, text.size(), stdout);
#endif
}

void printWithPath(std::string_view before, const std::filesystem::path& path,
                   std::string_view after) {
#ifdef _WIN32
  print(widen(before) + path.native() + widen(after));
#else
  std::string message(before);
  message += path.native();
  message += after;
  printText(message);
#endif
}

}  // namespace merivane
