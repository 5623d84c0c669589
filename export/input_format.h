// The cheat files that merivane-export reads, and how a file's format is
// told from its content, as the emulators' importers tell it: by its first
// line that is neither blank nor a comment.
//
//   [Name]           DuckStation (or PCSX-R: "[*Name]" is PCSX-R's alone,
//                    "Key = value" lines DuckStation's alone)
//   cheats = N       RetroArch ("cheat0_desc = ..." too)
//   #Name, codes     ePSXe ("#" over code lines, no quoted line)
//   "Title", codes   an Action Replay code list, whose "#" lines are
//                    comments; a list copied from a web page may begin with
//                    a line of prose, and stays a code list

#ifndef MERIVANE_EXPORT_INPUT_FORMAT_H_
#define MERIVANE_EXPORT_INPUT_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "export/file_lines.h"

namespace merivane {

enum class InputFormat { CodeList, RetroArch, DuckStation, Pcsxr, Epsxe };

// The formats by the names merivane-export's --from and the page give
// them, and in words.
struct InputFormatName {
  std::string_view name;
  std::string_view shown;
  InputFormat format;
};
constexpr InputFormatName kInputFormatNames[] = {
    {"codelist", "an Action Replay code list", InputFormat::CodeList},
    {"retroarch", "RetroArch's file", InputFormat::RetroArch},
    {"duckstation", "DuckStation's file", InputFormat::DuckStation},
    {"pcsxr", "PCSX-R's file", InputFormat::Pcsxr},
    {"epsxe", "ePSXe's file", InputFormat::Epsxe},
};

// The format named |name| in |*format|; false if none has that name.
bool inputFormatNamed(std::string_view name, InputFormat* format);
// The entry of |format| in kInputFormatNames.
const InputFormatName& nameOf(InputFormat format);

// What the first lines of a file tell of its format.
struct Detection {
  bool found = false;  // a line belongs to one of the formats
  InputFormat format = InputFormat::CodeList;
  // The content could be of |alsoFormat| too; |format| is the likelier.
  bool ambiguous = false;
  InputFormat alsoFormat = InputFormat::CodeList;
};

// The note on a detection that was not sure, or on a file of no format;
// "" for one that was sure:
//   read as DuckStation's: it could be PCSX-R's too (--from=pcsxr)
//   no line is in a format that is read (codelist, retroarch, ...)
std::string detectionNote(const Detection& detection);

// Tells the format from a file's lines, heard in order.
class FormatDetector final : public LineListener {
 public:
  void line(std::uint64_t number, std::string_view text) override;
  bool wantsMore() const override { return !decided_; }
  // What the lines heard tell; at the end of the file, or once decided.
  Detection result() const;

 private:
  void decide(InputFormat format) {
    detection_.found = true;
    detection_.format = format;
    decided_ = true;
  }
  // After a "[" line: the lines that tell DuckStation's from PCSX-R's.
  void bracketLine(std::string_view text);

  Detection detection_;
  bool decided_ = false;
  bool brackets_ = false;   // a "[" line came first: DuckStation or PCSX-R
  bool hashLines_ = false;  // "#" lines came first: names, or comments
  bool codesAfterHash_ = false;
  bool duckStationHeader_ = false;  // "; [ Name ... {SERIAL} ... ]"
};

// The input's first bytes that detection may look at: those of any real
// file's first cheat.
constexpr std::size_t kDetectionBytes = 16 * 1024;

// Tells the format of the file that |source| gives, from at most its
// kDetectionBytes first bytes, which |source| then gives again.
LinesStatus detectInputFormat(ReplaySource* source, Detection* detection);

}  // namespace merivane

#endif  // MERIVANE_EXPORT_INPUT_FORMAT_H_
