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

// The buffers live in the .COM's one segment, beside the code and the
// stack: a few KiB each, which is about what DOS moves in one call anyway.
constexpr std::size_t kReadWindow = 4096;
constexpr std::size_t kWriteCapacity = 4096;

alignas(
    std::uint64_t) char readStorage[TextLineReader::storageFor(kReadWindow)];
char writeStorage[TextLineWriter::storageFor(kWriteCapacity)];

enum class RunStatus {
  kConverted,
  kCantOpen,
  kSameFile,
  kCantCreate,
  kCantRead,
  kCantWrite,
};

RunStatus convertFile(const FilePath& infile, const FilePath& outfile) {
  File in;
  if (!in.openForReading(infile)) return RunStatus::kCantOpen;
  // From here on the input is open; it is closed, unchecked, by its
  // destructor on every early return, after the output.
  if (sameFile(infile, outfile)) return RunStatus::kSameFile;
  File out;
  if (!out.openForWriting(outfile)) return RunStatus::kCantCreate;

  FileSource source(&in);
  FileSink sink(&out);
  TextLineReader reader(&source, readStorage, sizeof readStorage);
  TextLineWriter writer(&sink, writeStorage, sizeof writeStorage);
  ConvertStatus status = convertAll(&reader, &writer);
  bool closedOut = writer.close() == IoStatus::kOk;
  // The input was only read: nothing of it can be lost at its close.
  (void)in.close();
  if (status == ConvertStatus::kReadError) return RunStatus::kCantRead;
  if (status == ConvertStatus::kWriteError || !closedOut) {
    return RunStatus::kCantWrite;
  }
  return RunStatus::kConverted;
}

void printWithPath(const char* before, const FilePath& path,
                   const char* after) {
  printText(before);
  printText(path.c_str());
  printText(after);
}

int report(RunStatus status, const FilePath& infile, const FilePath& outfile) {
  switch (status) {
    case RunStatus::kConverted:
      printText("completed sucessfully... bye!\n");
      return 0;
    case RunStatus::kCantOpen:
      printWithPath("cant open ", infile, " exiting\n");
      return 2;
    case RunStatus::kSameFile:
      printWithPath("cant create ", outfile, " same file as infile exiting\n");
      return 3;
    case RunStatus::kCantCreate:
      printWithPath("cant create ", outfile, " exiting\n");
      return 3;
    case RunStatus::kCantRead:
      printWithPath("cant read ", infile, " exiting\n");
      return 4;
    case RunStatus::kCantWrite:
      printWithPath("cant write ", outfile, " exiting\n");
      return 5;
  }
  return 5;
}

}  // namespace

}  // namespace merivane

int programMain(int argc, char** argv) {
  merivane::printText("\nmerivane v" MERIVANE_VERSION "\n");
  if (argc != 3) {
    merivane::printText(" usage : merivane infile outfile\n\n");
    return 1;
  }
  const merivane::FilePath infile(argv[1]);
  const merivane::FilePath outfile(argv[2]);
  return merivane::report(merivane::convertFile(infile, outfile), infile,
                          outfile);
}
