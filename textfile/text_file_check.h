// Whether an input looks like a text file at all, judged by its bytes as
// they go by: for a warning to someone who picked a picture or a program
// by mistake, which converts, like anything, into a cheat file of nothing.
// Only the input counts, the bytes before the Ctrl-Z that ends it.

#ifndef MERIVANE_TEXTFILE_TEXT_FILE_CHECK_H_
#define MERIVANE_TEXTFILE_TEXT_FILE_CHECK_H_

#include <cstddef>
#include <cstdint>

namespace merivane {

class TextFileCheck {
 public:
  // Takes the next |length| bytes of the file.
  void see(const char* data, std::size_t length);

  // NUL bytes, which no text holds.
  std::uint64_t nulBytes() const { return nulBytes_; }
  // Control bytes: 0x01 to 0x1F and DEL (0x7F), but tab, CR and LF, which
  // a text file holds, and the Ctrl-Z that ends the input.  NUL is counted
  // on its own.
  std::uint64_t controlBytes() const { return controlBytes_; }
  // Where the Ctrl-Z that ends the input stands, counted from 1 for the
  // file's first byte; 0 when there is none.
  std::uint64_t ctrlZAt() const { return ctrlZAt_; }

 private:
  std::uint64_t seen_ = 0;
  std::uint64_t nulBytes_ = 0;
  std::uint64_t controlBytes_ = 0;
  std::uint64_t ctrlZAt_ = 0;
};

}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_TEXT_FILE_CHECK_H_
