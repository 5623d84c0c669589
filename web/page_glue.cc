// The converter as the page's worker runs it.  The worker lends the input
// and takes the output through the functions of Module.merivaneIo:
//   read(buffer, capacity)  copies the next bytes of the input to |buffer|
//                           and returns their number, 0 at the end and -1
//                           when the browser fails to read the file;
//   write(data, length)     takes bytes of the cheat file, 0 or -1;
//   ignored(line, text, length)
//                           hears of a line the conversion ignored.
// The words of the outcome are the command line's.

#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/code_list_converter.h"
#include "convert/output_line_counter.h"
#include "textfile/byte_stream.h"
#include "textfile/text_line_reader.h"
#include "textfile/text_line_writer.h"

EM_JS(int, merivaneReadInput, (char* buffer, std::size_t capacity),
      { return Module.merivaneIo.read(buffer, capacity); });
EM_JS(int, merivaneWriteOutput, (const char* data, std::size_t length),
      { return Module.merivaneIo.write(data, length); });
EM_JS(void, merivaneReportIgnored,
      (double line, const char* text, std::size_t length),
      { Module.merivaneIo.ignored(line, text, length); });

namespace merivane {

namespace {

class PageSource : public ByteSource {
 public:
  IoStatus read(char* buffer, std::size_t capacity,
                std::size_t* length) override {
    int n = merivaneReadInput(buffer, capacity);
    if (n < 0) return IoStatus::kError;
    *length = static_cast<std::size_t>(n);
    return IoStatus::kOk;
  }
};

// Hands the cheat file to the worker and counts its lines on the way.
class PageSink : public ByteSink {
 public:
  explicit PageSink(OutputLineCounter* counter) : counter_(counter) {}
  IoStatus write(const char* data, std::size_t length) override {
    counter_->see(data, length);
    return merivaneWriteOutput(data, length) == 0 ? IoStatus::kOk
                                                  : IoStatus::kError;
  }
  IoStatus close() override {
    counter_->finish();
    return IoStatus::kOk;
  }

 private:
  OutputLineCounter* counter_;
};

class PageObserver : public LineObserver {
 public:
  void ignoredLine(std::uint64_t lineNumber,
                   std::string_view firstPiece) override {
    merivaneReportIgnored(static_cast<double>(lineNumber), firstPiece.data(),
                          firstPiece.size());
  }
};

// The command line's window and write buffer; the worker runs one
// conversion at a time.
constexpr std::size_t kWindow = 64 * 1024;
constexpr std::size_t kWriteBuffer = 64 * 1024;
char readStorage[TextLineReader::storageFor(kWindow)];
char writeStorage[TextLineWriter::storageFor(kWriteBuffer)];

// The last conversion's outcome, for the worker to fetch.
std::string lastMessage;
LineCounts lastCounts;

}  // namespace

}  // namespace merivane

extern "C" {

// Converts the worker's input under the names the messages give, and
// returns the command line's exit status: 0, 4 (cant read) or 5 (cant
// write).
EMSCRIPTEN_KEEPALIVE int merivane_convert(const char* inName,
                                          const char* outName) {
  using namespace merivane;
  PageSource source;
  OutputLineCounter counter;
  PageSink sink(&counter);
  PageObserver observer;
  TextLineReader reader(&source, readStorage, sizeof readStorage);
  TextLineWriter writer(&sink, writeStorage, sizeof writeStorage);
  ConvertStatus status = convertAll(&reader, &writer, &observer);
  bool closed = writer.close() == IoStatus::kOk;
  lastCounts = counter.counts();
  if (status == ConvertStatus::kReadError) {
    lastMessage = std::string("cant read ") + inName + " exiting";
    return 4;
  }
  if (status == ConvertStatus::kWriteError || !closed) {
    lastMessage = std::string("cant write ") + outName + " exiting";
    return 5;
  }
  lastMessage = "completed sucessfully... bye!";
  return 0;
}

EMSCRIPTEN_KEEPALIVE const char* merivane_message() {
  return merivane::lastMessage.c_str();
}

// The last conversion's count of games (0), cheats (1), code lines (2) or
// comment lines (3).
EMSCRIPTEN_KEEPALIVE double merivane_count(int kind) {
  const merivane::LineCounts& counts = merivane::lastCounts;
  switch (kind) {
    case 0:
      return static_cast<double>(counts.games);
    case 1:
      return static_cast<double>(counts.cheats);
    case 2:
      return static_cast<double>(counts.codes);
    case 3:
      return static_cast<double>(counts.comments);
  }
  return 0;
}

}  // extern "C"
