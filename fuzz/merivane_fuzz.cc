// libFuzzer target: the whole conversion in memory, through the real reader,
// converter and writer, with every kernel of the scanner and both paths
// through the converter, checked against the reference model of the
// conversion and of the lines it ignores, and against properties that hold
// for any input; the roles of the lines against the reference model's
// counts, and the
// exports, in every format of export/export_formats.h, against the
// emulators' rules: of the input as a code list, and as each other
// emulator's file that merivane-export reads; and their files, written
// into a folder, against its names and marks.
//
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DMERIVANE_FUZZ=ON
//   cmake --build build-fuzz --target merivane_fuzz
//   build-fuzz/merivane_fuzz -max_total_time=600 fuzz/corpus-work fuzz/corpus
//
// MERIVANE_FUZZ_KERNEL=portable, sse2 or avx2 keeps the fuzzer to one
// kernel; by default each input runs through every kernel the processor has.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "convert/code_list_converter.h"
#include "convert/test_reference_model.h"
#include "export/export_formats.h"
#include "export/file_mark.h"
#include "export/input_export.h"
#include "export/test_cheat_file_readers.h"
#include "export/test_memory_folder.h"
#include "export/test_read_support.h"
#include "textfile/memory_stream.h"
#include "textfile/test_support.h"
#include "textfile/text_file.h"

namespace {

using merivane::ConvertPath;
using merivane::kCR;
using merivane::kCtrlZ;
using merivane::kLF;
using merivane::ScanKernel;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "merivane_fuzz: %s\n", what);
    std::abort();
  }
}

// Keeps the lines a conversion reports, as "number:first piece".
class Ignored : public merivane::LineObserver {
 public:
  void ignoredLine(std::uint64_t number, std::string_view text,
                   merivane::IgnoredBecause why) override {
    check(why == merivane::whyIgnored(text) &&
              why != merivane::IgnoredBecause::NotIgnored &&
              why != merivane::IgnoredBecause::Blank,
          "a line reported for a reason its text does not give");
    lines.push_back(std::to_string(number) + ":" + std::string(text));
  }
  void cheatWithoutCode(std::uint64_t number) override {
    cheats.push_back(number);
  }
  std::vector<std::string> lines;
  std::vector<std::uint64_t> cheats;  // their descriptions' lines
};

// Counts the lines of each role the conversion reports, and the cheats with
// no code line before the title, description or end line that ends them.
class Roles : public merivane::LineObserver {
 public:
  bool wantsRoles() const override { return true; }
  void lineBegins(std::uint64_t, merivane::LineRole role) override {
    switch (role) {
      case merivane::LineRole::GameOpens:
        endCheat();
        ++counts.games;
        break;
      case merivane::LineRole::CheatOpens:
        endCheat();
        ++counts.cheats;
        cheatWithoutCode_ = true;
        break;
      case merivane::LineRole::Code:
        ++counts.codes;
        cheatWithoutCode_ = false;
        break;
      case merivane::LineRole::Comment:
        ++counts.comments;
        break;
      case merivane::LineRole::GameCloses:
        endCheat();
        break;
      case merivane::LineRole::Ignored:
        break;
    }
  }
  // Once the input is over.
  void endCheat() {
    if (cheatWithoutCode_) ++counts.cheatsWithoutCode;
    cheatWithoutCode_ = false;
  }
  merivane::testing_support::ReferenceCounts counts;

 private:
  bool cheatWithoutCode_ = false;
};

// Whether the file |name| of |format| stays in its folder and is safe on
// every system: no path separator or byte Windows refuses, no control
// byte, no dot or blank first, the format's extension last.
void checkName(const std::string& name,
               const merivane::CheatFileFormat& format) {
  const std::string_view extension = format.extension();
  check(name.size() > extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(),
                         extension) == 0,
        "a file name without the format's extension");
  check(name.find_first_of("<>:\"/\\|?*") == std::string::npos,
        "a file named unsafely");
  for (char c : name) {
    check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f,
          "a control byte in a file name");
  }
  check(name[0] != '.' && name[0] != ' ', "a name that begins with a dot");
}

// Exports |input| in |format|: every file is named safely and reads back
// by the emulator's rules, and a file of the whole list is |converted|,
// the list's conversion.
void checkExport(std::string_view input,
                 const merivane::CheatFileFormat& format,
                 merivane::testing_support::ReadFile (*read)(std::string_view),
                 const std::string& converted) {
  merivane::testing_support::InMemoryExport out;
  check(merivane::testing_support::exportInMemory(input, format, &out) ==
            merivane::ExportStatus::Ok,
        "export in memory failed");
  for (const auto& [name, file] : out.files) {
    checkName(name, format);
    check(read(file).problems.empty(), "an exported file breaks a rule");
    check(format.filesOf() != merivane::FilesOf::WholeList || file == converted,
          "a file of the whole list is not its conversion");
  }
}

// Whether |name| is one file right in the folder: no separator, no byte a
// name cannot hold, not the folder itself or its parent.
bool staysInTheFolder(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_of("<>:\"/\\|?*") != std::string::npos) return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

// Exports |input| into a folder in memory, the way merivane-export writes
// one, and again over what the first run left, with --name taken from the
// input's first bytes: every name the folder is asked for stays in it, no
// temporary is left, and every file carries its intact mark.
void checkFolder(std::string_view input,
                 const merivane::CheatFileFormat& format,
                 std::string_view formatName) {
  merivane::testing_support::MemoryFolder memory;
  merivane::testing_support::InMemoryExport notes;
  for (std::string_view oneName : {std::string_view(), input.substr(0, 40)}) {
    merivane::CheatFolder folder(&memory, formatName,
                                 merivane::Replacing::OwnFilesOnly, &memory);
    folder.startList("codes.txt", oneName);
    merivane::StringSource source(input);
    std::vector<char> storage(merivane::TextLineReader::storageFor(4096));
    merivane::TextLineReader reader(&source, storage.data(), storage.size());
    merivane::FileNames names;
    merivane::CheatExport exporter(&format, "codes.txt", "codes", &names,
                                   &folder, &notes);
    check(merivane::exportList(&reader, &exporter) !=
              merivane::ExportStatus::ReadError,
          "the folder's export failed to read");
    (void)folder.endList();
    folder.noteFilesLeft();
  }
  for (const auto& [name, file] : memory.files) {
    check(staysInTheFolder(name), "a file outside the folder");
    check(name[0] != '.', "a temporary left in the folder");
    // A format with room for the mark begins with it; the others (PCSX-R's
    // and PSEMU's files) are told by their bytes.
    const bool marked = file.rfind("# made by merivane from ", 0) == 0 ||
                        file.rfind("; made by merivane from ", 0) == 0;
    check(!marked || merivane::readFileMark(file).unchanged,
          "a file without its mark");
  }
}

// Reads |input| as each format that merivane-export reads, and as the
// detection finds it, into |format|: every file is named safely and reads
// back by the emulator's rules.
void checkInputExport(
    std::string_view input, const merivane::CheatFileFormat& format,
    merivane::testing_support::ReadFile (*read)(std::string_view)) {
  std::vector<merivane::InputRequest> requests(1);  // told from the content
  for (const merivane::InputFormatName& entry : merivane::kInputFormatNames) {
    merivane::InputRequest given;
    given.fromGiven = true;
    given.from = entry.format;
    requests.push_back(given);
  }
  for (merivane::InputRequest& request : requests) {
    // Half the inputs for the engines chosen, half for the format's own.
    request.targets = input.size() % 2 ? merivane::kBeetlePsxEngine : 0;
    merivane::StringSource source(input);
    std::vector<char> storage(merivane::TextLineReader::storageFor(4096));
    merivane::FileNames names;
    merivane::testing_support::InMemoryExport out;
    merivane::testing_support::CollectedNotes notes;
    const merivane::InputStatus status = merivane::exportInput(
        &source, "in.cht", request, &format, storage.data(), storage.size(),
        &names, &out, &out, &notes);
    check(status == merivane::InputStatus::Exported ||
              status == merivane::InputStatus::NoFormat,
          "an input in memory failed to export");
    for (const auto& [name, file] : out.files) {
      checkName(name, format);
      check(read(file).problems.empty(),
            "a file exported from another emulator's breaks a rule");
    }
  }
}

// How a conversion runs: the scanner's kernel and the converter's path.
struct Run {
  ScanKernel kernel;
  ConvertPath path;
};

std::string convert(Run run, std::string_view input, std::size_t window,
                    std::size_t capacity, std::size_t chunk,
                    merivane::LineObserver* observer = nullptr) {
  merivane::StringSource source(input, chunk);
  merivane::StringSink sink;
  std::vector<char> in(merivane::TextLineReader::storageFor(window));
  std::vector<char> out(merivane::TextLineWriter::storageFor(capacity));
  merivane::TextLineReader reader(&source, in.data(), in.size(), run.kernel);
  merivane::TextLineWriter writer(&sink, out.data(), out.size());
  check(merivane::convertAll(&reader, &writer, observer, run.path) ==
            merivane::ConvertStatus::Ok,
        "conversion in memory failed");
  check(writer.close() == merivane::IoStatus::Ok, "close in memory failed");
  return sink.contents();
}

constexpr std::size_t kLarge = 64 * 1024;
const std::size_t kSizes[] = {1, 2, 3, 63, 64, 65, 79, 80, 81, 4096};

std::vector<ScanKernel> kernels() {
  const char* only = std::getenv("MERIVANE_FUZZ_KERNEL");
  std::vector<ScanKernel> all;
  for (ScanKernel kernel : merivane::testing_support::availableKernels()) {
    if (only != nullptr &&
        std::strcmp(only, merivane::testing_support::kernelName(kernel)) != 0) {
      continue;
    }
    all.push_back(kernel);
  }
  check(!all.empty(),
        "MERIVANE_FUZZ_KERNEL names no kernel this processor has");
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const std::vector<ScanKernel> kKernels = kernels();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string expected =
      merivane::testing_support::referenceConvert(std::string(input));

  const std::vector<std::string> ignored =
      merivane::testing_support::referenceIgnored(std::string(input));

  // The cheats with no code line are as many as the reference model
  // counts, the same on every path, kernel and window.
  std::vector<std::uint64_t> cheats;
  {
    Ignored reported;
    const Run pieces{merivane::bestScanKernel(), ConvertPath::Pieces};
    convert(pieces, input, kLarge, kLarge, size + 1, &reported);
    cheats = reported.cheats;
    check(cheats.size() ==
              merivane::testing_support::referenceCounts(std::string(input))
                  .cheatsWithoutCode,
          "the cheats with no code line differ from the reference model's");
  }

  for (ScanKernel kernel : kKernels) {
    const Run fast{kernel, ConvertPath::Fast};
    const Run pieces{kernel, ConvertPath::Pieces};
    check(convert(fast, input, kLarge, kLarge, size + 1) == expected,
          "output differs from the reference model");
    // Both paths report the lines the reference model ignores, and
    // reporting changes nothing of the output.
    for (const Run& run : {fast, pieces}) {
      for (std::size_t window : {kLarge, std::size_t(80)}) {
        Ignored reported;
        check(convert(run, input, window, kLarge, size + 1, &reported) ==
                  expected,
              "an observer changes the output");
        check(reported.lines == ignored, "the lines reported differ");
        check(reported.cheats == cheats,
              "the cheats with no code line reported differ");
      }
    }
    for (std::size_t s : kSizes) {
      check(convert(fast, input, s, kLarge, size + 1) == expected,
            "output depends on the window size");
      check(convert(fast, input, kLarge, s, size + 1) == expected,
            "output depends on the write buffer size");
      check(convert(fast, input, kLarge, kLarge, s) == expected,
            "output depends on the read sizes");
    }
    check(convert(fast, input, 3, 80, 2) == expected &&
              convert(fast, input, 81, 2, 1) == expected,
          "output depends on the buffer sizes");
    // The piece path, which the fast path must agree with.
    check(convert(pieces, input, kLarge, kLarge, size + 1) == expected &&
              convert(pieces, input, 80, 81, 7) == expected,
          "the piece path differs from the reference model");
  }

  // The roles reported are the lines the reference model counts.
  {
    Roles roles;
    const Run best{merivane::bestScanKernel(), ConvertPath::Fast};
    check(convert(best, input, kLarge, kLarge, size + 1, &roles) == expected,
          "an observer of roles changes the output");
    roles.endCheat();
    const merivane::testing_support::ReferenceCounts counts =
        merivane::testing_support::referenceCounts(std::string(input));
    check(roles.counts.games == counts.games &&
              roles.counts.cheats == counts.cheats &&
              roles.counts.codes == counts.codes &&
              roles.counts.comments == counts.comments &&
              roles.counts.cheatsWithoutCode == counts.cheatsWithoutCode,
          "the roles reported differ from the reference model's counts");
    std::size_t lines = 0;
    for (char c : expected) lines += c == kLF ? 1 : 0;
    if (!expected.empty() && expected.back() != kLF) ++lines;
    check(counts.lines == lines,
          "the reference model counts the cheat file's lines wrong");
  }
  for (const merivane::ExportFormatRow& row : merivane::kExportFormats) {
    const merivane::testing_support::TestFormat* format =
        merivane::testing_support::testFormatOf(row);
    check(format != nullptr, "a format with no reader in the tests");
    checkExport(input, row.writer(), format->read, expected);
    checkFolder(input, row.writer(), row.name);
    checkInputExport(input, row.writer(), format->read);
  }

  std::string header(merivane::FileHeader);
  header.replace(header.size() - 1, 1, "\r\n");
  check(expected.compare(0, header.size(), header) == 0,
        "output does not begin with the header line");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    check(expected[i] != kCtrlZ, "Ctrl-Z in the output");
    check(expected[i] != kLF || (i > 0 && expected[i - 1] == kCR),
          "LF without CR in the output");
  }

  // Line ends in either form read alike.
  std::string bare, dos;
  for (char c : input) {
    if (c == kCR) continue;
    bare += c;
    if (c == kLF) dos += kCR;
    dos += c;
  }
  const Run best{merivane::bestScanKernel(), ConvertPath::Fast};
  check(convert(best, bare, kLarge, kLarge, bare.size() + 1) ==
            convert(best, dos, kLarge, kLarge, dos.size() + 1),
        "LF and CR LF line ends convert differently");
  return 0;
}
