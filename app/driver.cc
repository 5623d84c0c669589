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
  return convertFiles<File>(infile, outfile, readStorage, sizeof readStorage,
                            writeStorage, sizeof writeStorage);
}

}  // namespace merivane
