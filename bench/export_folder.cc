// Times the export of a folder of other emulators' files, one game each, as
// merivane-export exports a folder: one process, a loop calling
// exportInput for each file, one FileNames for the output folder, each
// file written and closed before the next is read.
//
//   merivane_export_folder make COUNT FOLDER
//   merivane_export_folder export FOLDER FORMAT
//
// "make" writes COUNT DuckStation files into FOLDER/in, in00000.cht and
// on, of about 12 cheats each (groups, options, a description, now and then
// an 8-digit value or a type that Beetle PSX does not run), the same bytes
// every time.  "export" exports every file of FOLDER/in, in the order of
// their numbers, into FOLDER/out in FORMAT (a row of kExportFormats), and
// prints the files, the cheats written, the notes and the time of the
// loop.  Run it under /usr/bin/time -v for its peak memory.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "export/export_formats.h"
#include "export/input_export.h"
#include "textfile/file.h"

namespace {

using merivane::CheatFiles;
using merivane::ExportNotes;
using merivane::File;
using merivane::FileStatus;
using merivane::IoStatus;

class Random {
 public:
  std::uint32_t next() {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state_ >> 33);
  }

 private:
  std::uint64_t state_ = 20270103;
};

std::string inputName(const std::string& folder, int index) {
  char name[32];
  std::snprintf(name, sizeof name, "/in/in%05d.cht", index);
  return folder + name;
}

std::string duckStationFile(Random& random, int index) {
  const char* const names[] = {"Infinite Health",  "Max Money",
                               "Have All Weapons", "Moon Jump",
                               "Stop Timer",       "Unlock All Stages"};
  std::string file = "; [ Game " + std::to_string(index) +
                     " (USA) (1999) (Maker) {SLUS-" + std::to_string(index) +
                     "} <G> ]\n";
  const int cheats = 9 + static_cast<int>(random.next() % 7);
  for (int k = 0; k < cheats; ++k) {
    char code[32];
    std::snprintf(code, sizeof code, "%06X", random.next() % 0x1000000);
    const bool grouped = random.next() % 5 < 2;
    file += std::string("[") + (grouped ? "Player\\" : "") +
            names[random.next() % 6] + " " + std::to_string(k) + "]\n";
    file += "Type = Gameshark\nActivation = EndFrame\n";
    if (random.next() % 4 == 0) file += "Description = Hold Select\n";
    switch (random.next() % 10) {
      case 0:
        file += "Option = Low:16\nOption = High:255\n";
        file += std::string("80") + code + " 00??\n";
        break;
      case 1:
        file += std::string("90") + code + " 0000FFFF\n";
        break;
      case 2:
        file += std::string("D4") + code + " 0001\n";
        file += std::string("80") + code + " 0063\n";
        break;
      default:
        file += std::string("D0") + code + " 0001\n";
        file += std::string("80") + code + " 0063\n";
        break;
    }
  }
  return file;
}

bool writeWhole(const std::string& path, const std::string& bytes) {
  File out;
  if (out.openForWriting(path.c_str(), nullptr) !=
      merivane::WriteOpen::Opened) {
    return false;
  }
  const bool written = out.writeAll(bytes.data(), bytes.size()) == IoStatus::Ok;
  return out.close() == IoStatus::Ok && written;
}

int make(int count, const std::string& folder) {
  if (!merivane::createDirectory(folder.c_str()) ||
      !merivane::createDirectory((folder + "/in").c_str())) {
    std::fprintf(stderr, "cannot make %s/in\n", folder.c_str());
    return 1;
  }
  Random random;
  for (int i = 0; i < count; ++i) {
    if (!writeWhole(inputName(folder, i), duckStationFile(random, i))) {
      std::fprintf(stderr, "cannot write %s\n", inputName(folder, i).c_str());
      return 1;
    }
  }
  return 0;
}

class FileSource final : public merivane::ByteSource {
 public:
  explicit FileSource(File* file) : file_(file) {}
  IoStatus read(char* buffer, std::size_t capacity,
                std::size_t* length) override {
    return file_->readSome(buffer, capacity, length);
  }

 private:
  File* file_;
};

// The output folder, and a count of what the export says.
class Folder final : public CheatFiles,
                     public ExportNotes,
                     public merivane::ReadNotes {
 public:
  explicit Folder(std::string path) : path_(std::move(path)) {}
  FileStatus writeFile(std::string_view name, std::string_view bytes) override {
    return writeWhole(path_ + "/" + std::string(name), std::string(bytes))
               ? FileStatus::Ok
               : FileStatus::CantWrite;
  }
  void lineIgnored(std::uint64_t, std::string_view,
                   merivane::IgnoredBecause) override {
    ++notes;
  }
  void cheatLeftOut(std::uint64_t, std::string_view,
                    std::string_view) override {
    ++notes;
  }
  void gameLeftOut(std::uint64_t, std::string_view) override { ++notes; }
  void fileWritten(std::string_view, std::size_t count) override {
    ++files;
    cheats += count;
  }
  void noted(std::uint64_t, std::string_view, NoteAbout) override { ++notes; }

  std::size_t files = 0;
  std::size_t cheats = 0;
  std::size_t notes = 0;

 private:
  std::string path_;
};

int exportFolder(const std::string& folder, const char* formatName) {
  const merivane::ExportFormatRow* row =
      merivane::exportFormatNamed(formatName);
  if (row == nullptr || !merivane::createDirectory((folder + "/out").c_str())) {
    std::fprintf(stderr, "no format %s, or no folder %s/out\n", formatName,
                 folder.c_str());
    return 1;
  }
  Folder out(folder + "/out");
  merivane::FileNames names;
  std::vector<char> storage(merivane::TextLineReader::storageFor(64 * 1024));
  const auto start = std::chrono::steady_clock::now();
  int count = 0;
  for (;; ++count) {
    const std::string path = inputName(folder, count);
    File in;
    if (!in.openForReading(path.c_str())) break;
    FileSource source(&in);
    const std::string name = path.substr(path.rfind('/') + 1);
    const merivane::InputStatus status = merivane::exportInput(
        &source, name, merivane::InputRequest(), &row->writer(), storage.data(),
        storage.size(), &names, &out, &out, &out);
    if (in.close() != IoStatus::Ok ||
        (status != merivane::InputStatus::Exported)) {
      std::fprintf(stderr, "%s: failed\n", path.c_str());
      return 1;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  std::printf("%d inputs, %zu files, %zu cheats, %zu notes in %.3f s\n", count,
              out.files, out.cheats, out.notes, seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make" && argc == 4) return make(std::atoi(argv[2]), argv[3]);
  if (mode == "export" && argc == 4) return exportFolder(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: merivane_export_folder make COUNT FOLDER\n"
               "       merivane_export_folder export FOLDER FORMAT\n");
  return 2;
}
