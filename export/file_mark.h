// The mark that merivane-export leaves on the files it writes, so that a
// later run can tell its own files from the user's: the first line,
// madeByLine (cheat_export.h), a comment in every format that has it, with
// the format's name and a checksum of the rest of the file after it:
//
//   # made by merivane from codes.txt [retroarch 5d1c07a2]
//
// A file whose first line is not madeByLine has no room for a mark (a
// format with no comments, or one whose bytes are fixed); it is left as it
// is, and a later run tells it by its bytes alone.

#ifndef MERIVANE_EXPORT_FILE_MARK_H_
#define MERIVANE_EXPORT_FILE_MARK_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace merivane {

// A short checksum of |bytes|: FNV-1a, 32 bits.  It tells a file that was
// changed by hand, not one changed on purpose to pass for another.
std::uint32_t fileChecksum(std::string_view bytes);

// |file|, made from the list |listName| in the format |format| (its name,
// as --to gives it), with the mark in its first line, if it has room.
std::string markedFile(std::string_view format, std::string_view listName,
                       std::string_view file);

// What the first line of a file says of it.
struct FileMark {
  bool found = false;      // a mark, well formed
  std::string format;      // the format it names
  std::string listName;    // the list it was made from, as the line has it
  bool unchanged = false;  // the rest of the file has the mark's checksum
};

// The mark of |file|, whose first bytes, at least, |file| holds: only its
// first line when |file| is cut, which tells the format and the list but
// not whether it is unchanged.
FileMark readFileMark(std::string_view file);

}  // namespace merivane

#endif  // MERIVANE_EXPORT_FILE_MARK_H_
