// merivane for DOS: converts an Action Replay code list into a PSEMU cheat
// file.
//
//   MERIVANE infile outfile

#include <cstddef>
#include <cstdint>

#include "convert/code_list_converter.h"
#include "dos/console.h"
#include "dos/file.h"
#include "dos/start.h"
#include "textfile/text_line_reader.h"
#include "textfile/text_line_writer.h"

#ifndef MERIVANE_VERSION
#error "MERIVANE_VERSION comes from the build"
#endif

namespace merivane {

namespace {

// The buffers live in the .COM's one segment, with the code and the stack:
// a few KiB each is what DOS moves in one call anyway.
constexpr std::size_t kReadWindow = 4096;
constexpr std::size_t kWriteCapacity = 4096;

alignas(std::uint64_t) char
    readStorage[TextLineReader::storageFor(kReadWindow)];
char writeStorage[TextLineWriter::storageFor(kWriteCapacity)];

}  // namespace

}  // namespace merivane
