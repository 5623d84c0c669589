#include "app/driver.h"

#include "app/conversion.h"
#include "textfile/file.h"
#include "textfile/text_line_reader.h"
#include "textfile/text_line_writer.h"

namespace merivane {

namespace {

// The read-ahead window and the write buffer, in the program's zero-filled
// data: nothing is allocated for them, and the system gives their pages as
// they are touched, so a small file pays for no more of them than it fills.
constexpr std::size_t kWindow = 64 * 1024;
constexpr std::size_t kWriteBuffer = 64 * 1024;
alignas(64) char readStorage[TextLineReader::storageFor(kWindow)];
alignas(64) char writeStorage[TextLineWriter::storageFor(kWriteBuffer)];

}  // namespace

RunStatus convertFile(const PathChar* infile, const PathChar* outfile) {
  // From here on the input is open; it is closed, unchecked, by the file's
  // destructor on every early return, after the output.
  File in;
  if (!in.openForReading(infile)) return RunStatus::kCantOpen;
  // Writing to the input would truncate it unread.  The name is looked at
  // first, so that the input is not even opened for writing; the file that
  // opens is looked at again before it is truncated.
  if (in.isNamedBy(outfile)) return RunStatus::kSameFile;

  File out;
  switch (out.openForWriting(outfile, &in)) {
    case WriteOpen::kOpened:
      break;
    case WriteOpen::kSameFile:
      return RunStatus::kSameFile;
    case WriteOpen::kFailed:
      return RunStatus::kCantCreate;
  }

  FileSource source(&in);
  FileSink sink(&out);
  RunStatus status =
      convertStreams(&source, &sink, readStorage, sizeof readStorage,
                     writeStorage, sizeof writeStorage);
  // The input was only read: nothing of it can be lost at its close.
  (void)in.close();
  return status;
}

}  // namespace merivane
