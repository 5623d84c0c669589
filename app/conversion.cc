/*
 * Runs one conversion between an open source and an open sink: a reader and a writer, built in the
 * caller's storage, feed the converter, whose status is then weighed together with the output's
 * close.
 */
#include "app/conversion.h"

#include "convert/code_list_converter.h"
#include "textfile/text_line_reader.h"
#include "textfile/text_line_writer.h"

namespace merivane {

RunStatus convertStreams(ByteSource* source, ByteSink* sink, char* readStorage,
                         std::size_t readSize, char* writeStorage,
                         std::size_t writeSize, LineObserver* observer) {
  TextLineReader reader(source, readStorage, readSize);
  TextLineWriter writer(sink, writeStorage, writeSize);
  ConvertStatus status = convertAll(&reader, &writer, observer);
  // Closed ahead of the returns, so that a failed read closes the output too.
  bool closedOut = writer.close() == IoStatus::Ok;
  if (status == ConvertStatus::ReadError) return RunStatus::CantRead;
  if (status == ConvertStatus::WriteError || !closedOut) {
    return RunStatus::CantWrite;
  }
  return RunStatus::Converted;
}

}  // namespace merivane
