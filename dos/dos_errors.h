// DOS's error codes in words, for the note that says why a file could not
// be opened, read or written: the words describeSystemError
// (textfile/file_error.h) gives on DOS, for a File's lastError.

#ifndef MERIVANE_DOS_DOS_ERRORS_H_
#define MERIVANE_DOS_DOS_ERRORS_H_

#include <string_view>

#include "dos/dos_calls.h"

namespace merivane {
namespace dos {

// The code a write that DOS cut short stands for, though DOS reports no
// error for it: the disk is full.
constexpr Error kDiskFull = 0x27;

// What |code|, a DOS error code (INT 21h's with the carry flag, or
// kDiskFull), means: "Access denied", "Path not found", ... or, for a code
// of no common meaning, "DOS error N".  The text of an unknown code lasts
// until the next call.
std::string_view dosErrorText(unsigned code);

}  // namespace dos
}  // namespace merivane

#endif  // MERIVANE_DOS_DOS_ERRORS_H_
