// Paths on POSIX systems: bytes, which pass as they are.

#include "app/path_text.h"

namespace merivane {

bool isPathSeparator(PathChar c) { return c == '/'; }

void appendUtf8(std::string_view text, PathString* path) { path->append(text); }

std::string utf8Of(const PathString& path) { return path; }

}  // namespace merivane
