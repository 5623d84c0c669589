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

// What a call reported: kNoError, or the error code DOS gave with the carry
// flag (dos_errors.h puts it in words).
using Error = std::uint16_t;
constexpr Error kNoError = 0;

// The most bytes one read or write moves here: DOS counts in 16 bits.
constexpr std::size_t kMaxTransfer = 0xFE00;

// A canonical file name as TRUENAME gives it: drive, full path, upper case.
constexpr std::size_t kTrueNameSize = 128;

// The bit of a handle's device information that marks a character device
// (the console, NUL, a printer) rather than a file on a drive.
constexpr std::uint16_t kIsDevice = 0x0080;

// Where a seek counts from (AH=42h).
enum class SeekFrom : std::uint8_t { Start = 0, Current = 1, End = 2 };

// Opens an existing file for reading (AH=3Dh).
Error openForReading(const char* path, Handle* handle);
// Creates |path|, or truncates it if it exists, for writing (AH=3Ch).
Error createOrTruncate(const char* path, Handle* handle);
// Reads at most |capacity| bytes, kMaxTransfer at most (AH=3Fh).
Error read(Handle handle, char* buffer, std::size_t capacity,
           std::size_t* length);
// Writes |length| bytes, 1 to kMaxTransfer, and tells how many DOS took
// (AH=40h).  Fewer than |length| means the disk is full.  A write of 0
// bytes would cut the file, so it is asked for only by cutAtPosition.
Error write(Handle handle, const char* data, std::size_t length,
            std::size_t* written);
// Cuts or extends the file at |handle| to end at its position: a write of 0
// bytes (AH=40h).
Error cutAtPosition(Handle handle);
// Moves the position of |handle| by |offset| from |from| and tells the
// position reached (AH=42h).
Error seek(Handle handle, SeekFrom from, std::uint32_t offset,
           std::uint32_t* position);
// Closes |handle| (AH=3Eh).
Error close(Handle handle);
// A second handle to the file of |handle| (AH=45h).  Closing it writes the
// file's size and date to its directory entry, which every DOS since 2.0
// does for a file with a handle left open.
Error duplicate(Handle handle, Handle* copy);
// The device information word of |handle| (AX=4400h): kIsDevice, and for a
// file its drive (0 for A:) in the low 6 bits.
Error deviceInformation(Handle handle, std::uint16_t* information);
// The canonical name of |path| (AH=60h, TRUENAME), in |name| of
// kTrueNameSize bytes.  The file need not exist.
Error trueName(const char* path, char* name);
// Ends the program with |status| (AH=4Ch).
[[noreturn]] void exit(std::uint8_t status);

}  // namespace dos
}  // namespace merivane

#endif  // MERIVANE_DOS_DOS_CALLS_H_
