#include "app/driver.h"

#include <system_error>

#include "convert/code_list_converter.h"
#include "textfile/text_file.h"

namespace merivane {

namespace {

// True if both paths reach one file: the same name, another spelling of it,
// or a link to it.  Writing to it would truncate the input unread.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

RunStatus convertFile(const std::filesystem::path& infile,
                      const std::filesystem::path& outfile) {
  TextLineReader reader;
  if (!reader.openForReading(infile)) return RunStatus::kCantOpen;
  // From here on the input is open; it is closed, unchecked, by the
  // reader's destructor on every early return, after the output.
  if (sameFile(infile, outfile)) return RunStatus::kSameFile;

  TextLineWriter writer;
  if (!writer.openForWriting(outfile)) return RunStatus::kCantCreate;

  ConvertStatus status = convertAll(&reader, &writer);
  bool closedOut = writer.close() == IoStatus::kOk;
  // The input was only read: nothing of it can be lost at its close.
  (void)reader.close();
  if (status == ConvertStatus::kReadError) return RunStatus::kCantRead;
  if (status == ConvertStatus::kWriteError || !closedOut) {
    return RunStatus::kCantWrite;
  }
  return RunStatus::kConverted;
}

}  // namespace merivane
