/*
 * Tallies NULs and other control bytes up to the first Ctrl-Z, however the input is split into
 * calls.
 */
#include "textfile/text_file_check.h"

#include "textfile/text_file.h"

namespace merivane {

namespace {

constexpr unsigned char kTab = 0x09;
constexpr unsigned char kDelete = 0x7F;

}  // namespace

void TextFileCheck::see(const char* data, std::size_t length) {
  if (ctrlZAt_ != 0) return;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    // Nearly every byte of a text is printable, or high.
    if (c >= 0x20 && c != kDelete) continue;
    if (c == static_cast<unsigned char>(kCtrlZ)) {
      // seen_ holds the bytes of earlier calls: after one of 3 bytes, a Ctrl-Z at i = 1 is byte 3
      // + 1 + 1 = 5.
      ctrlZAt_ = seen_ + i + 1;
      return;
    }
    if (c == 0) {
      ++nulBytes_;
    } else if (c != kTab && c != static_cast<unsigned char>(kCR) &&
               c != static_cast<unsigned char>(kLF)) {
      ++controlBytes_;
    }
  }
  seen_ += length;
}

}  // namespace merivane
