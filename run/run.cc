#include "run/run.h"

#include "convert/code_list_converter.h"

#ifndef MERIVANE_VERSION
#error "MERIVANE_VERSION comes from the build"
#endif

namespace merivane {

constexpr std::string_view kBanner = "\nmerivane v" MERIVANE_VERSION "\n";

RunStatus convertStreams(ByteSource* source, ByteSink* sink,
                         const RunStorage& storage, LineObserver* observer) {
  TextLineReader reader(source, storage.read, storage.readSize);
  TextLineWriter writer(sink, storage.write, storage.writeSize);
  ConvertStatus status = convertAll(&reader, &writer, observer);
  bool closedOut = writer.close() == IoStatus::Ok;
  if (status == ConvertStatus::ReadError) return RunStatus::CantRead;
  if (status == ConvertStatus::WriteError || !closedOut) {
    return RunStatus::CantWrite;
  }
  return RunStatus::Converted;
}

}  // namespace merivane
