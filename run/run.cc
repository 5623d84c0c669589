#include "run/run.h"

#include "convert/code_list_converter.h"

#ifndef MERIVANE_VERSION
#error "MERIVANE_VERSION comes from the build"
#endif

namespace merivane {

constexpr std::string_view kBanner = "\nmerivane v" MERIVANE_VERSION "\n";

namespace {

#ifndef MERIVANE_ONE_FAST_PATH
// The input of a first reading, whose bytes it counts.
class CountedSource final : public ByteSource {
 public:
  explicit CountedSource(ByteSource* source) : source_(source) {}
  IoStatus read(char* buffer, std::size_t capacity,
                std::size_t* length) override {
    const IoStatus status = source_->read(buffer, capacity, length);
    if (status == IoStatus::Ok) bytes_ += *length;
    return status;
  }
  std::uint64_t bytes() const { return bytes_; }

 private:
  ByteSource* source_;
  std::uint64_t bytes_ = 0;
};

// The input read again, no further than the first reading went: a file
// that grows meanwhile gives the notes no line the cheat file lacks.
class SameBytesSource final : public ByteSource {
 public:
  SameBytesSource(ByteSource* source, std::uint64_t bytes)
      : source_(source), left_(bytes) {}
  IoStatus read(char* buffer, std::size_t capacity,
                std::size_t* length) override {
    if (capacity > left_) capacity = static_cast<std::size_t>(left_);
    *length = 0;
    if (capacity == 0) return IoStatus::Ok;
    const IoStatus status = source_->read(buffer, capacity, length);
    if (status == IoStatus::Ok) left_ -= *length;
    return status;
  }

 private:
  ByteSource* source_;
  std::uint64_t left_;
};

// Takes the cheat file of a conversion made for its reports alone.
class DiscardedSink final : public ByteSink {
 public:
  IoStatus write(const char*, std::size_t) override { return IoStatus::Ok; }
  IoStatus close() override { return IoStatus::Ok; }
};
#endif

RunStatus convertOnce(ByteSource* source, ByteSink* sink,
                      const RunStorage& storage, LineObserver* observer,
                      Reports* reports) {
  TextLineReader reader(source, storage.read, storage.readSize);
  TextLineWriter writer(sink, storage.write, storage.writeSize);
  ConvertStatus status =
      convertAll(&reader, &writer, observer, ConvertPath::Fast, reports);
  bool closedOut = writer.close() == IoStatus::Ok;
  if (status == ConvertStatus::ReadError) return RunStatus::CantRead;
  if (status == ConvertStatus::WriteError || !closedOut) {
    return RunStatus::CantWrite;
  }
  return RunStatus::Converted;
}

}  // namespace

// The reports cost a list that has none of them nothing: a file that can
// be read again is converted with no observer, which only notes whether
// one would have been reported anything, and only then read again, for
// the reports alone, writing nothing.  An input read once, such as a pipe,
// is reported on as it is converted.
RunStatus convertStreams(ByteSource* source, ByteSink* sink,
                         const RunStorage& storage, LineObserver* observer) {
#ifdef MERIVANE_ONE_FAST_PATH
  // A build short of room for code (MERIVANE.COM) keeps the one walk that
  // counts lines, and reads its input once.
  return convertOnce(source, sink, storage, observer, nullptr);
#else
  if (observer == nullptr || observer->wantsRoles() ||
      !source->canReadAgain()) {
    return convertOnce(source, sink, storage, observer, nullptr);
  }
  CountedSource counted(source);
  Reports reports = Reports::None;
  const RunStatus status =
      convertOnce(&counted, sink, storage, nullptr, &reports);
  if (status != RunStatus::Converted || reports == Reports::None ||
      !source->readAgain()) {
    return status;
  }
  SameBytesSource again(source, counted.bytes());
  DiscardedSink discarded;
  // What the cheat file holds and the status are the first conversion's;
  // a failure to read the list again costs only its notes.
  (void)convertOnce(&again, &discarded, storage, observer, nullptr);
  return status;
#endif
}

}  // namespace merivane
