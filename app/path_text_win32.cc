// Paths on Windows: wide characters, to and from UTF-8.

#include <windows.h>

#include "app/path_text.h"

namespace merivane {

bool isPathSeparator(PathChar c) { return c == L'\\' || c == L'/'; }

void appendUtf8(std::string_view text, PathString* path) {
  if (text.empty()) return;
  // The first call only counts the wide characters, the second writes them. The count has no
  // terminator in it, since the length is passed and not -1, so the path grows by the text alone:
  // the two bytes of "é" add one character.
  const int count = MultiByteToWideChar(
      CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // A failed count leaves the path as it was.
  if (count <= 0) return;
  const std::size_t start = path->size();
  path->resize(start + static_cast<std::size_t>(count));
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      &(*path)[start], count);
}

std::string utf8Of(const PathString& path) {
  std::string utf8;
  // A length of 0 is an error to WideCharToMultiByte, so an empty path is answered here.
  if (path.empty()) return utf8;
  const int count = WideCharToMultiByte(CP_UTF8, 0, path.data(),
                                        static_cast<int>(path.size()), nullptr,
                                        0, nullptr, nullptr);
  if (count <= 0) return utf8;
  utf8.resize(static_cast<std::size_t>(count));
  WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                      &utf8[0], count, nullptr, nullptr);
  return utf8;
}

}  // namespace merivane
