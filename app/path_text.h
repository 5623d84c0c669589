// Text as the platform's paths hold it (PathChar, textfile/file.h): the
// same bytes on POSIX systems, wide characters on Windows, where a UTF-8
// file name becomes the wide name of the same characters.

#ifndef MERIVANE_APP_PATH_TEXT_H_
#define MERIVANE_APP_PATH_TEXT_H_

#include <string>
#include <string_view>

#include "textfile/file.h"

namespace merivane {

using PathString = std::basic_string<PathChar>;

// The separator of a folder and a name within a path that the program
// makes; a path the user gives may hold either on Windows.
#ifdef _WIN32
constexpr PathChar kPathSeparator = L'\\';
#else
constexpr PathChar kPathSeparator = '/';
#endif

bool isPathSeparator(PathChar c);

// Appends the UTF-8 |text| to |path| as the platform's path characters.
void appendUtf8(std::string_view text, PathString* path);

// |path| as UTF-8.
std::string utf8Of(const PathString& path);

// While a file is written under a temporary name, |path|, which is removed
// if the program is interrupted (Ctrl-C, a hang-up, kill, a file-size
// limit); null when there is none any more.  Only one at a time.
void removeOnInterrupt(const PathChar* path);

}  // namespace merivane

#endif  // MERIVANE_APP_PATH_TEXT_H_
