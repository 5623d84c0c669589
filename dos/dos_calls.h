// The DOS services merivane uses, each one INT 21h call.
//
// The program is a .COM: every segment register holds the program's one
// segment, so a pointer is an offset in it and goes to DOS as it is.

#ifndef MERIVANE_DOS_DOS_CALLS_H_
#define MERIVANE_DOS_DOS_CALLS_H_

#include <cstddef>
#include <cstdint>

namespace merivane {
namespace dos {

using Handle = std::uint16_t;

constexpr Handle kStandardOutput = 1;
constexpr Handle kStandardError = 2;

// The most bytes one read or write moves here: DOS counts in 16 bits.
constexpr std::size_t kMaxTransfer = 0xFE00;

// A canonical file name as TRUENAME gives it: drive, full path, upper case.
constexpr std::size_t kTrueNameSize = 128;

// Opens an existing file for reading (AH=3Dh).
bool openForReading(const char* path, Handle* handle);
// Creates |path|, or truncates it if it exists, for writing (AH=3Ch).
bool createOrTruncate(const char* path, Handle* handle);
// Reads at most |capacity| bytes, kMaxTransfer at most (AH=3Fh).
bool read(Handle handle, char* buffer, std::size_t capacity,
          std::size_t* length);
// Writes |length| bytes, 1 to kMaxTransfer, and tells how many DOS took
// (AH=40h).  Fewer than |length| means the disk is full.  A write of 0
// bytes would truncate the file, so it is never asked for.
bool write(Handle handle, const char* data, std::size_t length,
           std::size_t* written);
// Closes |handle| (AH=3Eh).
bool close(Handle handle);
// The canonical name of |path| (AH=60h, TRUENAME), in |name| of
// kTrueNameSize bytes.  The file need not exist.
bool trueName(const char* path, char* name);
// Ends the program with |status| (AH=4Ch).
[[noreturn]] void exit(std::uint8_t status);

}  // namespace dos
}  // namespace merivane

#endif  // MERIVANE_DOS_DOS_CALLS_H_
