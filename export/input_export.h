// The export of one input of any format that merivane-export reads: its
// format told from its content (input_format.h) or given (--from); a code
// list exported as ever (CheatExport), another emulator's file read into
// one game (cheat_file_reader.h) and exported under the name that
// output_names.h gives, by the naming of the format's row; and for the engines
// the files are meant for, the cheats with a code type one of them does not run
// noted (code_types.h): written, for the engines of the format's row
// (kExportFormats), which run them, or left out, for the engines the user chose
// (--core).

#ifndef MERIVANE_EXPORT_INPUT_EXPORT_H_
#define MERIVANE_EXPORT_INPUT_EXPORT_H_

#include <cstddef>
#include <string_view>

#include "export/cheat_export.h"
#include "export/cheat_file_reader.h"
#include "export/code_types.h"
#include "export/input_format.h"
#include "export/output_names.h"
#include "textfile/byte_stream.h"

namespace merivane {

// Notes each cheat written with a code line of a type that one of
// |targets| does not run, as unrunTypeNote words it, and writes it or
// leaves it out as |becomes| says.
class CodeTypeCheck final : public WrittenCheatCheck {
 public:
  // |notes| must outlive the check.
  CodeTypeCheck(Engines targets, UnrunCheat becomes, ReadNotes* notes)
      : targets_(targets), becomes_(becomes), notes_(notes) {}
  bool keep(const Cheat& cheat) override;

 private:
  Engines targets_;
  UnrunCheat becomes_;
  ReadNotes* notes_;
};

// What the command line or the page asks of an input.
struct InputRequest {
  bool fromGiven = false;  // --from: |from| is not told from the content
  InputFormat from = InputFormat::CodeList;
  // The engines the user chose (--core): a cheat with a code type one of
  // them does not run is left out.  With none, the engines of the
  // format's row are checked, and such a cheat is written with its note.
  Engines targets = 0;
  std::string_view nameOption;  // --name, or empty
};

enum class InputStatus { Exported, NoFormat, ReadError, CantCreate, CantWrite };

// Exports the input that |source| gives, the file |inputName| (without its
// folders), into files of |format|, read through a reader in the
// |storageSize| bytes of |storage|.  Notes on the detection and on the
// reading go to |readNotes|, the export's to |exportNotes|; a file in no
// format is NoFormat, with its note, and writes nothing.  A code list's
// cheat file for PSEMU, which its export converts on its way, goes to
// |converted| if there is one (exportList).  Every pointer must outlive
// the call.
InputStatus exportInput(ByteSource* source, std::string_view inputName,
                        const InputRequest& request,
                        const CheatFileFormat* format, char* storage,
                        std::size_t storageSize, FileNames* names,
                        CheatFiles* files, ExportNotes* exportNotes,
                        ReadNotes* readNotes, ByteSink* converted = nullptr);

}  // namespace merivane

#endif  // MERIVANE_EXPORT_INPUT_EXPORT_H_
