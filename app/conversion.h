// The part of a run that is the same on every platform: from the two paths,
// or from an open input and an open output, to the status the run ends
// with.

#ifndef MERIVANE_APP_CONVERSION_H_
#define MERIVANE_APP_CONVERSION_H_

#include <cstddef>

#include "app/outcome.h"
#include "textfile/byte_stream.h"

namespace merivane {

class LineObserver;

// Converts the code list that |source| gives into the cheat file that |sink|
// takes, through a reader and a writer in the storage given (which may be
// too small, or missing, with a size of 0: then the run fails cleanly), and
// closes |sink|.  The input is the caller's to close, after.  |observer|, if
// there is one, is told of the lines left out; the conversion goes the same
// way with it as without.  Returns Converted, CantRead or CantWrite.
RunStatus convertStreams(ByteSource* source, ByteSink* sink, char* readStorage,
                         std::size_t readSize, char* writeStorage,
                         std::size_t writeSize,
                         LineObserver* observer = nullptr);

// The steps of a run over two files by path: opens |infile|, refuses an
// |outfile| that names it, creates |outfile|, converts with convertStreams
// and closes the input.  Nothing is created or truncated unless |infile|
// opens and |outfile| is another file, and the output is closed before the
// input, on every path.  |File| is a platform's file that opens a |Path|
// (textfile/file.h, dos/file.h).
template <typename File, typename Path>
RunStatus convertFiles(const Path& infile, const Path& outfile,
                       char* readStorage, std::size_t readSize,
                       char* writeStorage, std::size_t writeSize) {
  // From here on the input is open; it is closed, unchecked, by the file's
  // destructor on every early return, after the output.
  File in;
  if (!in.openForReading(infile)) return RunStatus::CantOpen;
  // Writing to the input would truncate it unread.  The name is looked at
  // first, so that the input is not even opened for writing; the file that
  // opens is looked at again before it is truncated.
  if (in.isNamedBy(outfile)) return RunStatus::SameFile;
  File out;
  switch (out.openForWriting(outfile, &in)) {
    case WriteOpen::Opened:
      break;
    case WriteOpen::SameFile:
      return RunStatus::SameFile;
    case WriteOpen::StandardOutput:
      return RunStatus::SameAsMessages;
    case WriteOpen::Failed:
      return RunStatus::CantCreate;
  }

  FileSourceOf<File> source(&in);
  FileSinkOf<File> sink(&out);
  const RunStatus status = convertStreams(&source, &sink, readStorage, readSize,
                                          writeStorage, writeSize);
  // The input was only read: nothing of it can be lost at its close.
  (void)in.close();
  return status;
}

}  // namespace merivane

#endif  // MERIVANE_APP_CONVERSION_H_
