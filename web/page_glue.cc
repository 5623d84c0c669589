// The converter as the page's worker runs it: the command line's own run
// (convertStreams) and its own messages (reportOutcome), over the worker's
// input and output.  The worker lends them through the functions of
// Module.merivaneIo:
//   read(buffer, capacity)  copies the next bytes of the input to |buffer|
//                           and returns their number, 0 at the end and -1
//                           when the browser fails to read the file;
//   write(data, length)     takes bytes of the cheat file, 0 or -1;
//   ignored(line, text, length, reason, reasonLength)
//                           hears of a line the conversion ignored, and
//                           why, in words (convert/ignored_reason.h);
//   finished(summary)       hears what the conversion found, once it is
//                           over: {counts: {games, cheats, codes, comments,
//                           cheatsWithoutCode, lines}, input: {nulBytes,
//                           controlBytes, ctrlZAt}}, as in
//                           convert/output_line_counter.h and
//                           textfile/text_file_check.h.

#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/code_list_converter.h"
#include "convert/ignored_reason.h"
#include "convert/output_line_counter.h"
#include "convert/run.h"
#include "textfile/byte_stream.h"
#include "textfile/text_file_check.h"

EM_JS(int, merivaneReadInput, (char* buffer, std::size_t capacity),
      { return Module.merivaneIo.read(buffer, capacity); });
EM_JS(int, merivaneWriteOutput, (const char* data, std::size_t length),
      { return Module.merivaneIo.write(data, length); });
EM_JS(void, merivaneReportIgnored,
      (double line, const char* text, std::size_t length, const char* reason,
       std::size_t reasonLength),
      { Module.merivaneIo.ignored(line, text, length, reason, reasonLength); });
EM_JS(void, merivaneReportFinished,
      (double games, double cheats, double codes, double comments,
       double cheatsWithoutCode, double lines, double nulBytes,
       double controlBytes, double ctrlZAt),
      {
        Module.merivaneIo.finished({
          counts : {games, cheats, codes, comments, cheatsWithoutCode, lines},
          input : {nulBytes, controlBytes, ctrlZAt},
        });
      });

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
    const std::string_view reason = reasonInWords(why);
    merivaneReportIgnored(static_cast<double>(lineNumber), firstPiece.data(),
                          firstPiece.size(), reason.data(), reason.size());
  }
};

// Builds the message, which the page shows as a line of its own.
class MessageBuilder {
 public:
  void print(std::string_view text) { message.assign(text); }
  void print(std::string_view before, const char* path,
             std::string_view after) {
    message.assign(before);
    message += path;
    message.append(after);
  }

  std::string message;
};

// The command line's storage; the worker runs one conversion at a time.
DesktopRunBuffers buffers;

// The last conversion's message, for the worker to fetch.
std::string lastMessage;

}  // namespace

}  // namespace merivane

extern "C" {

// Converts the worker's input under the names the message gives, and
// returns the command line's exit status.
EMSCRIPTEN_KEEPALIVE int merivane_convert(const char* inName,
                                          const char* outName) {
  using namespace merivane;
  TextFileCheck check;
  PageSource source(&check);
  OutputLineCounter counter;
  PageSink sink(&counter);
  PageObserver observer;
  const RunStatus status =
      convertStreams(&source, &sink, buffers.storage(), &observer);
  const LineCounts counts = counter.counts();
  merivaneReportFinished(
      static_cast<double>(counts.games), static_cast<double>(counts.cheats),
      static_cast<double>(counts.codes), static_cast<double>(counts.comments),
      static_cast<double>(counts.cheatsWithoutCode),
      static_cast<double>(counts.lines), static_cast<double>(check.nulBytes()),
      static_cast<double>(check.controlBytes()),
      static_cast<double>(check.ctrlZAt()));
  MessageBuilder builder;
  const int exitStatus = reportOutcome(status, inName, outName, &builder);
  lastMessage = builder.message;
  if (!lastMessage.empty() && lastMessage.back() == '\n') {
    lastMessage.pop_back();
  }
  return exitStatus;
}

EMSCRIPTEN_KEEPALIVE const char* merivane_message() {
  return merivane::lastMessage.c_str();
}

}  // extern "C"
