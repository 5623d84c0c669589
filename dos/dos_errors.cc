#include "dos/dos_errors.h"

#include "textfile/file_error.h"

namespace merivane {
namespace dos {

namespace {

// The codes a file's open, read, write or close can end with, on a disk, a
// floppy or a network drive: each its code in one byte, then its text, then
// NUL, smaller than a table of pointers.
constexpr char kErrorTexts[] =
    "\x01"
    "Invalid function\0"
    "\x02"
    "File not found\0"
    "\x03"
    "Path not found\0"
    "\x04"
    "Too many open files\0"
    "\x05"
    "Access denied\0"
    "\x06"
    "Invalid handle\0"
    "\x08"
    "Not enough memory\0"
    "\x0F"
    "Invalid drive\0"
    "\x13"
    "Disk write-protected\0"
    "\x15"
    "Drive not ready\0"
    "\x17"
    "Data error (CRC)\0"
    "\x19"
    "Seek error\0"
    "\x1B"
    "Sector not found\0"
    "\x1D"
    "Write fault\0"
    "\x1E"
    "Read fault\0"
    "\x1F"
    "General failure\0"
    "\x20"
    "Sharing violation\0"
    "\x21"
    "Lock violation\0"
    "\x27"
    "Disk full\0"  // kDiskFull
    "\x50"
    "File exists\0"
    "\x52"
    "Cannot make directory entry\0";

}  // namespace

std::string_view dosErrorText(unsigned code) {
  // The last NUL is the string's own.
  for (const char* entry = kErrorTexts; *entry != '\0';) {
    const std::string_view text(entry + 1);
    if (static_cast<unsigned char>(*entry) == code) return text;
    entry += 1 + text.size() + 1;
  }
  static char unknown[] = "DOS error 00000";
  constexpr std::size_t kDigitsAt = sizeof "DOS error " - 1;
  char digits[5];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + code % 10);
    code /= 10;
  } while (code != 0 && count < sizeof digits);
  for (std::size_t i = 0; i < count; ++i) {
    unknown[kDigitsAt + i] = digits[count - 1 - i];
  }
  return std::string_view(unknown, kDigitsAt + count);
}

}  // namespace dos

std::string_view describeSystemError(SystemError error, char* buffer,
                                     std::size_t size) {
  if (!error.failed() || size == 0) return {};
  const std::string_view words =
      dos::dosErrorText(static_cast<unsigned>(error.code));
  const std::size_t length = words.size() < size ? words.size() : size;
  for (std::size_t i = 0; i < length; ++i) buffer[i] = words[i];
  return std::string_view(buffer, length);
}

}  // namespace merivane
