// The part of a run that is the same on every platform: from an open input
// and an open output to the status the run ends with.

#ifndef MERIVANE_APP_CONVERSION_H_
#define MERIVANE_APP_CONVERSION_H_

#include <cstddef>

#include "app/outcome.h"
#include "textfile/byte_stream.h"

namespace merivane {

// Converts the code list that |source| gives into the cheat file that |sink|
// takes, through a reader and a writer in the storage given (which may be
// too small, or missing, with a size of 0: then the run fails cleanly), and
// closes |sink|.  The input is the caller's to close, after.  Returns
// kConverted, kCantRead or kCantWrite.
RunStatus convertStreams(ByteSource* source, ByteSink* sink, char* readStorage,
                         std::size_t readSize, char* writeStorage,
                         std::size_t writeSize);

}  // namespace merivane

#endif  // MERIVANE_APP_CONVERSION_H_
