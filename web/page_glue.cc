// The converter as the page's worker runs it: the command line's own run
// (convertStreams) and its own messages (outcomeOf), over the worker's
// input and output.  The worker lends them through the functions of
// Module.merivaneIo:
//   read(buffer, capacity)  copies the next bytes of the input to |buffer|
//                           and returns their number, 0 at the end and -1
//                           when the browser fails to read the file;
//   write(data, length)     takes bytes of the cheat file, 0 or -1;
//   ignored(line, text, length, why)
//                           hears of a line the conversion ignored, and
//                           why: an IgnoredBecause (convert/line_grammar.h).

#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "app/conversion.h"
#include "app/outcome.h"
#include "convert/code_list_converter.h"
#include "convert/output_line_counter.h"
#include "textfile/byte_stream.h"
#include "textfile/text_file_check.h"
#include "textfile/text_line_reader.h"
#include "textfile/text_line_writer.h"

EM_JS(int, merivaneReadInput, (char* buffer, std::size_t capacity),
      { return Module.merivaneIo.read(buffer, capacity); });
EM_JS(int, merivaneWriteOutput, (const char* data, std::size_t length),
      { return Module.merivaneIo.write(data, length); });
EM_JS(void, merivaneReportIgnored,
      (double line, const char* text, std::size_t length, int why),
      { Module.merivaneIo.ignored(line, text, length, why); });

namespace merivane {

namespace {

// The worker's input, looked at for what no text file holds on its way.
class PageSource : public ByteSource {
 public:
  explicit PageSource(TextFileCheck* check) : check_(check) {}
  IoStatus read(char* buffer, std::size_t capacity,
                std::size_t* length) override {
    int n = merivaneReadInput(buffer, capacity);
    if (n < 0) return IoStatus::Error;
    *length = static_cast<std::size_t>(n);
    check_->see(buffer, *length);
    return IoStatus::Ok;
  }

 private:
  TextFileCheck* check_;
};

// Hands the cheat file to the worker and counts its lines on the way.
class PageSink : public ByteSink {
 public:
  explicit PageSink(OutputLineCounter* counter) : counter_(counter) {}
  IoStatus write(const char* data, std::size_t length) override {
    counter_->see(data, length);
    return merivaneWriteOutput(data, length) == 0 ? IoStatus::Ok
                                                  : IoStatus::Error;
  }
  IoStatus close() override {
    counter_->finish();
    return IoStatus::Ok;
  }

 private:
  OutputLineCounter* counter_;
};

class PageObserver : public LineObserver {
 public:
  void ignoredLine(std::uint64_t lineNumber, std::string_view firstPiece,
                   IgnoredBecause why) override {
    merivaneReportIgnored(static_cast<double>(lineNumber), firstPiece.data(),
                          firstPiece.size(), static_cast<int>(why));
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
TextFileCheck lastCheck;

}  // namespace

}  // namespace merivane

extern "C" {

// Converts the worker's input under the names the message gives, and
// returns the command line's exit status.
EMSCRIPTEN_KEEPALIVE int merivane_convert(const char* inName,
                                          const char* outName) {
  using namespace merivane;
  lastCheck = TextFileCheck();
  PageSource source(&lastCheck);
  OutputLineCounter counter;
  PageSink sink(&counter);
  PageObserver observer;
  const Outcome outcome =
      outcomeOf(convertStreams(&source, &sink, readStorage, sizeof readStorage,
                               writeStorage, sizeof writeStorage, &observer));
  lastCounts = counter.counts();
  lastMessage.assign(outcome.text.data(), outcome.text.size());
  if (outcome.path != NamedPath::None) {
    lastMessage += outcome.path == NamedPath::Infile ? inName : outName;
    lastMessage.append(outcome.after.data(), outcome.after.size());
  }
  // The page shows the message as a line of its own.
  if (!lastMessage.empty() && lastMessage.back() == '\n')
    lastMessage.pop_back();
  return outcome.exitStatus;
}

EMSCRIPTEN_KEEPALIVE const char* merivane_message() {
  return merivane::lastMessage.c_str();
}

// A figure of the last conversion: its cheat file's count of games (0),
// cheats (1), code lines (2), comment lines (3), cheats with no code line
// (4) and lines (5); and its input's NUL bytes (6), other control bytes (7)
// and the place of the Ctrl-Z that ended it, from 1, or 0 (8).
EMSCRIPTEN_KEEPALIVE double merivane_figure(int which) {
  const merivane::LineCounts& counts = merivane::lastCounts;
  const merivane::TextFileCheck& check = merivane::lastCheck;
  const std::uint64_t figures[] = {
      counts.games,
      counts.cheats,
      counts.codes,
      counts.comments,
      counts.cheatsWithoutCode,
      counts.lines,
      check.nulBytes(),
      check.controlBytes(),
      check.ctrlZAt(),
  };
  if (which < 0 || which >= static_cast<int>(std::size(figures))) return 0;
  return static_cast<double>(figures[which]);
}

}  // extern "C"
