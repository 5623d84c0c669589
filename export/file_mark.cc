/*
 * Puts a mark into the first line of a file and reads it back. markedFile splits the file after
 * its made-by line and adds the format and a checksum of what follows; readFileMark takes the line
 * apart from its end and computes the checksum over the same bytes. Both get the line's wording
 * from madeByLine, so they must agree with it and with each other.
 */
#include "export/file_mark.h"

#include "export/cheat_export.h"

namespace merivane {

namespace {

constexpr std::string_view kOpen = " [";
constexpr char kClose = ']';
constexpr std::size_t kChecksumDigits = 8;
constexpr std::string_view kHexDigits = "0123456789abcdef";

std::string hexOf(std::uint32_t value) {
  std::string hex(kChecksumDigits, '0');
  // Fills from the last digit back, the low four bits first: 0x1A gives "0000001a", its leading
  // zeros kept from the initial string.
  for (std::size_t i = kChecksumDigits; i-- > 0; value >>= 4) {
    hex[i] = kHexDigits[value & 0xF];
  }
  return hex;
}

// The comment marks that a format's madeByLine may begin with.
constexpr std::string_view kCommentMarks[] = {"#", ";"};

// The start of the madeByLine of |commentMark|, before the list's name.
std::string markStart(std::string_view commentMark) {
  std::string start = madeByLine(commentMark, "");
  start.pop_back();  // its LF
  return start;
}

// The madeByLine that |file| begins with, for the list |listName|, or an
// empty one.
std::string madeByLineOf(std::string_view file, std::string_view listName) {
  for (std::string_view commentMark : kCommentMarks) {
    std::string line = madeByLine(commentMark, listName);
    if (file.substr(0, line.size()) == line) return line;
  }
  return {};
}

}  // namespace

std::uint32_t fileChecksum(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (char c : bytes) {
    // Where char is signed, a byte of 0x80 or more would otherwise widen to a negative number and
    // change the upper bits too, so the checksum would differ between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::string markedFile(std::string_view format, std::string_view listName,
                       std::string_view file) {
  const std::string line = madeByLineOf(file, listName);
  if (line.empty()) return std::string(file);
  // The checksum leaves out the first line, so adding the mark does not change what it is computed
  // from.
  const std::string_view rest = file.substr(line.size());
  std::string marked(line, 0, line.size() - 1);
  marked += kOpen;
  marked += format;
  marked += ' ';
  marked += hexOf(fileChecksum(rest));
  marked += kClose;
  marked += '\n';
  marked += rest;
  return marked;
}

FileMark readFileMark(std::string_view file) {
  FileMark mark;
  const std::size_t lineEnd = file.find('\n');
  if (lineEnd == std::string_view::npos) return mark;
  const std::string_view line = file.substr(0, lineEnd);
  bool comment = false;
  for (std::string_view commentMark : kCommentMarks) {
    comment = comment || line.substr(0, commentMark.size()) == commentMark;
  }
  if (!comment) return mark;
  // Each comment mark is one byte long, so the first byte of the line is the mark that matched.
  const std::string start = markStart(line.substr(0, 1));
  if (line.substr(0, start.size()) != start || line.empty() ||
      line.back() != kClose) {
    return mark;
  }
  // Searched from the right, because a list's name may itself hold " [". An opening found before
  // the end of |start| is refused, which keeps the length of the list's name below from wrapping
  // round.
  const std::size_t open = line.rfind(kOpen);
  if (open == std::string_view::npos || open < start.size()) return mark;
  const std::string_view inside =
      line.substr(open + kOpen.size(), line.size() - 1 - open - kOpen.size());
  const std::size_t blank = inside.rfind(' ');
  if (blank == std::string_view::npos || blank == 0 ||
      inside.size() - blank - 1 != kChecksumDigits) {
    return mark;
  }
  mark.found = true;
  mark.format = std::string(inside.substr(0, blank));
  mark.listName = std::string(line.substr(start.size(), open - start.size()));
  mark.unchanged =
      inside.substr(blank + 1) == hexOf(fileChecksum(file.substr(lineEnd + 1)));
  return mark;
}

}  // namespace merivane
