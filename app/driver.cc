#include "app/driver.h"

#include <memory>
#include <new>
#include <system_error>

#include "app/conversion.h"
#include "textfile/file.h"
#include "textfile/text_line_reader.h"
#include "textfile/text_line_writer.h"

namespace merivane {

namespace {

// The read-ahead window and the write buffer.  Both are taken from the
// system as they are touched, so a small file pays for no more of them than
// it fills.
constexpr std::size_t kWindow = 64 * 1024;
constexpr std::size_t kWriteBuffer = 64 * 1024;

// True if both paths reach one file: the same name, another spelling of it,
// or a link to it.  Writing to it would truncate the input unread.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

RunStatus convertFile(const std::filesystem::path& infile,
                      const std::filesystem::path& outfile) {
  const std::size_t readSize = TextLineReader::storageFor(kWindow);
  const std::size_t writeSize = TextLineWriter::storageFor(kWriteBuffer);
  std::unique_ptr<char[]> readStorage(new (std::nothrow) char[readSize]);
  std::unique_ptr<char[]> writeStorage(new (std::nothrow) char[writeSize]);
  return convertFiles<File>(infile, outfile, sameFile, readStorage.get(),
                            readStorage ? readSize : 0, writeStorage.get(),
                            writeStorage ? writeSize : 0);
}

}  // namespace merivane
