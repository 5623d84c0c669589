// libFuzzer target: the whole conversion in memory, through the real reader,
// converter and writer, checked against properties that hold for any input.
//
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DMERIVANE_FUZZ=ON
//   cmake --build build-fuzz --target merivane_fuzz
//   build-fuzz/merivane_fuzz -max_total_time=600 fuzz/corpus-work fuzz/corpus

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "convert/code_list_converter.h"
#include "textfile/memory_io.h"
#include "textfile/text_file.h"

namespace {

using merivane::kCR;
using merivane::kCtrlZ;
using merivane::kLF;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "merivane_fuzz: %s\n", what);
    std::abort();
  }
}

std::string convert(std::string_view input, std::size_t readSize,
                    std::size_t writeSize) {
  merivane::StringSource source(input, readSize);
  merivane::TextLineReader reader(&source, readSize);
  merivane::StringSink sink;
  merivane::TextLineWriter writer(&sink, writeSize);
  check(merivane::convertAll(&reader, &writer) == merivane::ConvertStatus::kOk,
        "conversion in memory failed");
  check(writer.close() == merivane::IoStatus::kOk, "close in memory failed");
  return sink.contents();
}

const std::size_t kSizes[] = {1, 2, 3, 79, 80, 81, 4096};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t kDefault = merivane::kDefaultBufferSize;
  const std::string output = convert(input, kDefault, kDefault);

  for (std::size_t s : kSizes) {
    check(convert(input, s, kDefault) == output,
          "output depends on the read-ahead buffer size");
    check(convert(input, kDefault, s) == output,
          "output depends on the write buffer size");
  }
  check(convert(input, 3, 80) == output && convert(input, 81, 2) == output,
        "output depends on the buffer sizes");

  std::string header(merivane::FileHeader);
  header.replace(header.size() - 1, 1, "\r\n");
  check(output.compare(0, header.size(), header) == 0,
        "output does not begin with the header line");
  for (std::size_t i = 0; i < output.size(); ++i) {
    check(output[i] != kCtrlZ, "Ctrl-Z in the output");
    check(output[i] != kLF || (i > 0 && output[i - 1] == kCR),
          "LF without CR in the output");
  }

  // Line ends in either form read alike.
  std::string bare, dos;
  for (char c : input) {
    if (c == kCR) continue;
    bare += c;
    if (c == kLF) dos += kCR;
    dos += c;
  }
  check(convert(bare, kDefault, kDefault) == convert(dos, kDefault, kDefault),
        "LF and CR LF line ends convert differently");
  return 0;
}
