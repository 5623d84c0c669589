// For tests: what several tests of the core share, written the simple way,
// byte by byte, apart from the code it checks.

#ifndef MERIVANE_TEXTFILE_TEST_SUPPORT_H_
#define MERIVANE_TEXTFILE_TEST_SUPPORT_H_

#include <string>
#include <string_view>
#include <vector>

#include "textfile/block_scanner.h"

namespace merivane {
namespace testing_support {

// |lines| with every LF written as CR LF.
inline std::string dos(std::string_view lines) {
  std::string bytes;
  for (char c : lines) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

// The text of a DOS text file's lines: no byte-order mark in front, nothing
// from the first Ctrl-Z on, and every CR dropped, but one after a dropped
// CR.
inline std::string dosFileText(std::string input) {
  if (input.compare(0, 3, "\xEF\xBB\xBF") == 0) input.erase(0, 3);
  input = input.substr(0, input.find('\x1a'));
  std::string text;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '\r' && ++i == input.size()) break;
    text += input[i];
  }
  return text;
}

// The first bytes of the lines a code list copies whole, comments and codes,
// as the textfile tests name them to the reader and the scanner.
inline ByteSet codeStarts() {
  ByteSet set;
  for (char c : std::string("#0123456789ABCDEF")) {
    set.add(static_cast<unsigned char>(c));
  }
  return set;
}

// Every kernel of the scanner that this processor and build have.
inline std::vector<ScanKernel> availableKernels() {
  std::vector<ScanKernel> kernels;
  for (ScanKernel kernel :
       {ScanKernel::Portable, ScanKernel::Sse2, ScanKernel::Avx2}) {
    if (scanKernelAvailable(kernel)) kernels.push_back(kernel);
  }
  return kernels;
}

// A kernel's name, for a test's messages.
inline const char* kernelName(ScanKernel kernel) {
  switch (kernel) {
    case ScanKernel::Portable:
      return "portable";
    case ScanKernel::Sse2:
      return "sse2";
    case ScanKernel::Avx2:
      return "avx2";
  }
  return "?";
}

}  // namespace testing_support
}  // namespace merivane

#endif  // MERIVANE_TEXTFILE_TEST_SUPPORT_H_
