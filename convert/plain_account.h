// For tests: a second, plainer account of the whole conversion, to check
// the real one against.

#ifndef MERIVANE_CONVERT_PLAIN_ACCOUNT_H_
#define MERIVANE_CONVERT_PLAIN_ACCOUNT_H_

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "convert/code_list_converter.h"

namespace merivane {
namespace testing_support {

// |lines| with every LF written as CR LF.
inline std::string dos(std::string_view lines) {
  std::string bytes;
  for (char c : lines) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

// The text of a DOS text file's lines: no byte-order mark in front, nothing
// from the first Ctrl-Z on, and every CR dropped, but one behind a dropped
// CR.
inline std::string plainText(std::string input) {
  if (input.compare(0, 3, "\xEF\xBB\xBF") == 0) input.erase(0, 3);
  input = input.substr(0, input.find('\x1a'));
  std::string text;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '\r' && ++i == input.size()) break;
    text += input[i];
  }
  return text;
}

// A second, plainer account of the conversion: the whole input as lines,
// with no pieces and no buffers.  The converter must agree with it on any
// input.
inline std::string plainConvert(const std::string& input) {
  const std::string text = plainText(input);
  std::string out(FileHeader);
  int state = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t lf = text.find('\n', start);
    std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
    std::string line = text.substr(start, end - start);
    start = end;
    char c = line[0];
    if (c == '#') {
      out += line;
    } else if (c == '"') {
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
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c >= 'A' && c <= 'F')) {
      out += line;
      state = 2;
    } else if (line.compare(0, 4, ".end") == 0) {
      if (state == 2) out += "--\n";
      out += "**\n\n";
      state = 0;
    }
  }
  return dos(out);
}

// The lines a conversion of |input| ignores, as "number:first piece", in
// a second, plainer account: lines that are none of the kinds, but for
// those whose first piece is empty or spaces and tabs alone.  A first piece
// is at most 79 bytes; what comes behind it is never looked at.
inline std::vector<std::string> plainIgnored(const std::string& input) {
  const std::string text = plainText(input);
  std::vector<std::string> ignored;
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t lf = text.find('\n', start);
    std::size_t end = lf == std::string::npos ? text.size() : lf;
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    char c = line.empty() ? '\0' : line[0];
    bool kind = c == '#' || c == '"' ||
                std::isdigit(static_cast<unsigned char>(c)) ||
                (c >= 'A' && c <= 'F') || line.compare(0, 4, ".end") == 0;
    const std::string firstPiece = line.substr(0, 79);
    if (kind || firstPiece.find_first_not_of(" \t") == std::string::npos) {
      continue;
    }
    ignored.push_back(std::to_string(number) + ":" + firstPiece);
  }
  return ignored;
}

}  // namespace testing_support
}  // namespace merivane

#endif  // MERIVANE_CONVERT_PLAIN_ACCOUNT_H_
