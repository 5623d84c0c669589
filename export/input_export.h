// The export of one input of any format that merivane-export reads: its
// format told from its content (input_format.h) or given (--from); a code
// list exported as ever (CheatExport), another emulator's file read into
// one game (cheat_file_reader.h) and exported under the name that
// output_names.h gives; and for the engines the files are meant for, the
// cheats with a code type one of them does not run left out and noted
// (code_types.h).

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

// Leaves out of a game each cheat with a code line of a type that one of
// |targets| does not run, with the note unrunTypeNote gives; and, until
// the writers write them, each with a value of 8 digits.  Cheats that the
// export leaves out for their lines are left to it.
class CodeTypeFilter final : public GameFilter {
 public:
  // |notes| must outlive the filter.
  CodeTypeFilter(Engines targets, ReadNotes* notes)
      : targets_(targets), notes_(notes) {}
  void filter(Game* game) override;

 private:
  Engines targets_;
  ReadNotes* notes_;
};

// What the command line or the page asks of an input.
struct InputRequest {
  bool fromGiven = false;  // --from: |from| is not told from the content
  InputFormat from = InputFormat::CodeList;
  // The engines the files are for (--core, or the format's cores); 0
  // checks no code type.
  Engines targets = 0;
  std::string_view nameOption;                  // --name, or empty
  SerialNaming naming = SerialNaming::ByTitle;  // the output format's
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
