// For tests: a reference model of the whole conversion, to check the real
// one against.  It is written apart from the grammar's tables
// (line_grammar.h) and reads none of them: a line at a time, the whole
// input as lines, with no pieces and no buffers.

#ifndef MERIVANE_CONVERT_TEST_REFERENCE_MODEL_H_
#define MERIVANE_CONVERT_TEST_REFERENCE_MODEL_H_

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "convert/code_list_converter.h"
#include "textfile/test_support.h"

namespace merivane {
namespace testing_support {

// The kinds of line the model knows.
enum class ReferenceKind { Comment, Quoted, Code, End, None };

// The kind of |line|, with or without its LF: its first byte tells, and for
// an end line the whole mark.
inline ReferenceKind referenceKind(std::string_view line) {
  const char c = line.empty() ? '\0' : line[0];
  if (c == '#') return ReferenceKind::Comment;
  if (c == '"') return ReferenceKind::Quoted;
  if (std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) {
    return ReferenceKind::Code;
  }
  if (line.compare(0, 4, ".end") == 0) return ReferenceKind::End;
  return ReferenceKind::None;
}

// The reference conversion.  The converter must agree with it on any
// input.
inline std::string referenceConvert(const std::string& input) {
  const std::string text = dosFileText(input);
  std::string out(FileHeader);
  int state = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t lf = text.find('\n', start);
    std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
    std::string line = text.substr(start, end - start);
    start = end;
    switch (referenceKind(line)) {
      case ReferenceKind::Comment:
        out += line;
        break;
      case ReferenceKind::Quoted: {
        if (state == 0) {
          out += "*S????????|";
          state = 1;
        } else {
          if (state == 2) out += "--\n";
          out += "-";
        }
        std::string quoted = line.substr(1);
        std::size_t q = quoted.find('"');
        out += q == std::string::npos ? quoted : quoted.substr(0, q) + "\n";
        break;
      }
      case ReferenceKind::Code:
        out += line;
        state = 2;
        break;
      case ReferenceKind::End:
        if (state == 2) out += "--\n";
        out += "**\n\n";
        state = 0;
        break;
      case ReferenceKind::None:
        break;
    }
  }
  return dos(out);
}

// The lines a conversion of |input| ignores, as "number:first piece", in
// the reference model: lines that are none of the kinds, but for those
// whose first piece is empty or spaces and tabs alone.  A first piece is
// at most 79 bytes; what comes after it is never looked at.
inline std::vector<std::string> referenceIgnored(const std::string& input) {
  const std::string text = dosFileText(input);
  std::vector<std::string> ignored;
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t lf = text.find('\n', start);
    std::size_t end = lf == std::string::npos ? text.size() : lf;
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    const std::string firstPiece = line.substr(0, 79);
    if (referenceKind(line) != ReferenceKind::None ||
        firstPiece.find_first_not_of(" \t") == std::string::npos) {
      continue;
    }
    ignored.push_back(std::to_string(number) + ":" + firstPiece);
  }
  return ignored;
}

// What a conversion of |input| holds, in the reference model: the lines
// that open games and cheats, the code and comment lines, the cheats with
// no code line before the line that ends them (a title, a description or
// .end, or the end of the input), and the lines of the cheat file.
struct ReferenceCounts {
  std::size_t games = 0;
  std::size_t cheats = 0;
  std::size_t codes = 0;
  std::size_t comments = 0;
  std::size_t cheatsWithoutCode = 0;
  std::size_t lines = 0;
};

inline ReferenceCounts referenceCounts(const std::string& input) {
  const std::string text = dosFileText(input);
  ReferenceCounts counts;
  bool gameOpen = false;
  bool cheatWithoutCode = false;
  auto endCheat = [&]() {
    if (cheatWithoutCode) ++counts.cheatsWithoutCode;
    cheatWithoutCode = false;
  };
  for (std::size_t start = 0; start < text.size();) {
    std::size_t lf = text.find('\n', start);
    std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
    const std::string line = text.substr(start, end - start);
    start = end;
    switch (referenceKind(line)) {
      case ReferenceKind::Comment:
        ++counts.comments;
        break;
      case ReferenceKind::Quoted:
        endCheat();
        if (gameOpen) {
          ++counts.cheats;
          cheatWithoutCode = true;
        } else {
          ++counts.games;
          gameOpen = true;
        }
        break;
      case ReferenceKind::Code:
        ++counts.codes;
        // Codes before any title: what follows is a cheat, not a title.
        gameOpen = true;
        cheatWithoutCode = false;
        break;
      case ReferenceKind::End:
        endCheat();
        gameOpen = false;
        break;
      case ReferenceKind::None:
        break;
    }
  }
  endCheat();
  // The cheat file's lines, a last one without its line end among them.
  const std::string out = referenceConvert(input);
  for (char c : out) counts.lines += c == '\n' ? 1 : 0;
  if (!out.empty() && out.back() != '\n') ++counts.lines;
  return counts;
}

// Why a line whose first piece is |firstPiece| is ignored, in the model:
// apart from whyIgnored, which the converter calls.
inline IgnoredBecause referenceWhyIgnored(std::string_view firstPiece) {
  if (referenceKind(firstPiece) != ReferenceKind::None) {
    return IgnoredBecause::NotIgnored;
  }
  const std::size_t text = firstPiece.find_first_not_of(" \t");
  if (text == std::string_view::npos) return IgnoredBecause::Blank;
  if (text > 0) return IgnoredBecause::Indented;
  if (firstPiece[0] == '?') return IgnoredBecause::Placeholder;
  const std::string_view word =
      firstPiece.substr(0, firstPiece.find_first_of(" \t"));
  if (firstPiece[0] >= 'a' && firstPiece[0] <= 'f' &&
      word.find_first_not_of("0123456789abcdefABCDEF?") ==
          std::string_view::npos) {
    return IgnoredBecause::LowerCaseCode;
  }
  std::string mark(firstPiece.substr(0, 4));
  for (char& c : mark)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (mark == ".end") return IgnoredBecause::EndNotLowerCase;
  return IgnoredBecause::NoKind;
}

// What an ignored line meant as a code, |firstPiece| its first piece, takes
// from its cheat, in the model: "code", "condition" (D0-D3 or E0-E3 in
// either case), or "" for a line meant as none.
inline std::string referenceLoss(std::string_view firstPiece) {
  const std::size_t text = firstPiece.find_first_not_of(" \t");
  if (text == std::string_view::npos) return "";
  const std::string_view rest = firstPiece.substr(text);
  const IgnoredBecause why = referenceWhyIgnored(rest);
  if (referenceKind(rest) != ReferenceKind::Code &&
      why != IgnoredBecause::LowerCaseCode &&
      why != IgnoredBecause::Placeholder) {
    return "";
  }
  const char c =
      static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
  const bool condition = rest.size() >= 2 && (c == 'D' || c == 'E') &&
                         rest[1] >= '0' && rest[1] <= '3';
  return condition ? "condition" : "code";
}

// Every report an observer of a conversion of |input| hears, in the order
// it hears them, in the model: "N ignored R" for an ignored line N, R its
// reason's number, then "N loses code" or "N loses condition" where it
// was meant as a code of the cheat it stands in; "N no code" for a cheat
// whose description is line N, as the line that ends it begins; "N value"
// for a code line that holds a value to choose.
inline std::vector<std::string> referenceReports(const std::string& input) {
  const std::string text = dosFileText(input);
  std::vector<std::string> reports;
  int state = 0;  // as referenceConvert keeps it
  bool cheatOpen = false;
  std::size_t codeless = 0;  // the description's line, while it has no code
  std::size_t number = 0;
  const auto cheatEnds = [&] {
    if (codeless != 0) reports.push_back(std::to_string(codeless) + " no code");
    codeless = 0;
  };
  for (std::size_t start = 0; start < text.size();) {
    std::size_t lf = text.find('\n', start);
    std::size_t end = lf == std::string::npos ? text.size() : lf;
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::string n = std::to_string(++number);
    switch (referenceKind(line)) {
      case ReferenceKind::Quoted:
        cheatEnds();
        cheatOpen = state != 0;
        if (cheatOpen) codeless = number;
        if (state == 0) state = 1;
        break;
      case ReferenceKind::End:
        cheatEnds();
        state = 0;
        cheatOpen = false;
        break;
      case ReferenceKind::Code:
        codeless = 0;
        state = 2;
        if (line.find('?') != std::string::npos)
          reports.push_back(n + " value");
        break;
      case ReferenceKind::Comment:
        break;
      case ReferenceKind::None: {
        const std::string firstPiece = line.substr(0, 79);
        const IgnoredBecause why = referenceWhyIgnored(firstPiece);
        if (why == IgnoredBecause::Blank) break;
        reports.push_back(n + " ignored " +
                          std::to_string(static_cast<int>(why)));
        const std::string loss = referenceLoss(firstPiece);
        if (cheatOpen && !loss.empty()) reports.push_back(n + " loses " + loss);
        break;
      }
    }
  }
  cheatEnds();
  return reports;
}

// Hears every report as referenceReports writes it.
class ReportRecorder : public LineObserver {
 public:
  void ignoredLine(std::uint64_t number, std::string_view,
                   IgnoredBecause why) override {
    reports.push_back(std::to_string(number) + " ignored " +
                      std::to_string(static_cast<int>(why)));
  }
  void cheatLosesLine(std::uint64_t number, LostCodeLine lost) override {
    reports.push_back(std::to_string(number) + " loses " +
                      (lost == LostCodeLine::Condition ? "condition" : "code"));
  }
  void cheatWithoutCode(std::uint64_t number) override {
    reports.push_back(std::to_string(number) + " no code");
  }
  void valueToChoose(std::uint64_t number) override {
    reports.push_back(std::to_string(number) + " value");
  }
  std::vector<std::string> reports;
};

}  // namespace testing_support
}  // namespace merivane

#endif  // MERIVANE_CONVERT_TEST_REFERENCE_MODEL_H_
