// PSEMU's cheat file.  Of a code list, one for each list rather than for
// each game: the list converted as merivane converts it, byte for byte, in
// CR LF lines (README.md, Formats), named after the list, "LIST.cht"; it
// holds every cheat as merivane writes it, so none is left out.
//
// Of another emulator's file, which holds one game, the file of that game,
// in the same form:
//
//   # cheat codes coverted from Action Replay format to PSEMU format by ...
//   *S????????|Harbour Racer 2 (PAL)
//   -Infinite Credits
//   8009C4A8 0063
//   --
//   **
//
// and an empty line, every line ended by CR LF.  A cheat's group goes
// before its name (cheatName).  A cheat with a value to choose (?), which
// PSEMU runs as it stands, or with a value of 8 digits, which its plugins'
// code lines do not have, is left out.

#include <string>

#include "convert/line_grammar.h"
#include "export/cheat_choices.h"
#include "export/export_formats.h"
#include "textfile/text_line_writer.h"

namespace merivane {

namespace {

// The bytes a TextLineWriter writes, kept in a string.
class StringBytes final : public ByteSink {
 public:
  explicit StringBytes(std::string* bytes) : bytes_(bytes) {}
  IoStatus write(const char* data, std::size_t length) override {
    bytes_->append(data, length);
    return IoStatus::Ok;
  }
  IoStatus close() override { return IoStatus::Ok; }

 private:
  std::string* bytes_;
};

class PsemuFile final : public CheatFileFormat {
 public:
  FilesOf filesOf() const override { return FilesOf::WholeList; }
  LeftOut check(const Cheat& cheat) const override;
  void write(std::string_view listName, std::string_view title,
             const std::vector<const Cheat*>& kept,
             std::string* file) const override;
  void writeList(std::string_view converted, std::string* file) const override {
    file->append(converted);
  }
};

LeftOut PsemuFile::check(const Cheat& cheat) const {
  for (const CodeWords& code : cheat.codes) {
    if (chosenDigits(code).count > 0) {
      return {"a value to choose (?) is not read by PSEMU", code.line};
    }
    if (code.valueDigits != 4) {
      return {"a value of 8 digits, which PSEMU does not read", code.line};
    }
  }
  return {};
}

void PsemuFile::write(std::string_view, std::string_view title,
                      const std::vector<const Cheat*>& kept,
                      std::string* file) const {
  StringBytes bytes(file);
  char storage[TextLineWriter::storageFor(4096)];
  TextLineWriter writer(&bytes, storage, sizeof storage);
  writer.writeText(FileHeader);
  writer.writeText(GameHeaderPrefix);
  writer.writeText(title);
  writer.writeText("\n");
  for (const Cheat* cheat : kept) {
    std::string name = cheatName(*cheat);
    // A name of "-" alone would make the line that ends a cheat.
    if (name == "-") name = unnamedCheat(cheat->number);
    writer.writeText(CheatPrefix);
    writer.writeText(name);
    writer.writeText("\n");
    std::string code;
    for (const CodeWords& words : cheat->codes) {
      code.clear();
      appendCode(words, &code);
      code += '\n';
      writer.writeText(code);
    }
    writer.writeText(CheatTerminator);
  }
  writer.writeText(GameTerminator);
  // A string takes every byte: the close cannot fail.
  (void)writer.close();
}

// Made when the program is compiled: it holds nothing but its code.
const PsemuFile kPsemu;

}  // namespace

const CheatFileFormat& psemuFormat() { return kPsemu; }

}  // namespace merivane
