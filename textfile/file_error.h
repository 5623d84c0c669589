// Why a call of the system on a file failed, kept where it failed (the
// files of file.h) and put into words by the platform: every front end's
// notes name it the same way, "merivane: ro/out.cht: Permission denied".

#ifndef MERIVANE_TEXTFILE_FILE_ERROR_H_
#define MERIVANE_TEXTFILE_FILE_ERROR_H_

#include <cstddef>
#include <string_view>

namespace merivane {

// The system's number for a failure: errno on POSIX systems, a Windows
// error code (GetLastError) on Windows; 0 when it gave no reason, or
// nothing failed.
struct SystemError {
  unsigned long code = 0;
  bool failed() const { return code != 0; }
};

// The system's words for |error|, as strerror gives them on POSIX systems
// and FormatMessage on Windows (UTF-8, with no line end), cut to fit
// |size| bytes of |buffer|: "Permission denied".  Each platform whose
// files keep a reason brings its own (textfile/file_posix.cc,
// textfile/file_win32.cc); DOS's files may give theirs the same way.
std::string_view describeSystemError(SystemError error, char* buffer,
                                     std::size_t size);

}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_FILE_ERROR_H_
