// File names made from game titles, safe on every system the files go to.

#ifndef MERIVANE_EXPORT_FILE_NAMES_H_
#define MERIVANE_EXPORT_FILE_NAMES_H_

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace merivane {

// The names of the files written into one folder.  A name is the title
// with the format's extension (".cht", ePSXe's ".txt") after it, made safe:
//   - a path separator, a byte Windows refuses in a name (< > : " / \ | ? *),
//     a control byte (0x00 to 0x1F) and DEL become "_", so that no title
//     reaches outside the folder;
//   - blanks and dots at the start (a hidden file, "." or "..") and at the
//     end (which Windows drops) are taken off;
//   - the title is cut to kMaxTitleBytes on a character boundary;
//   - a Windows device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9,
//     in any case, with an extension or not) gets a "_" in front;
//   - a title that leaves nothing takes the fallback's name, and if that
//     leaves nothing too, "cheats";
//   - a name already given, compared without regard to the case of ASCII
//     letters as Windows and macOS file systems compare, gets " (2)",
//     " (3)"... after the title.
// Titles are UTF-8.  The names given are kept, to tell the next ones apart.
class FileNames {
 public:
  static constexpr std::size_t kMaxTitleBytes = 200;
  static constexpr std::string_view kExtension = ".cht";

  // |extension| is a dot and letters, digits or "_".
  std::string claim(std::string_view title, std::string_view fallback,
                    std::string_view extension = kExtension);
  // |name| as names are compared: ASCII letters in lower case.
  static std::string asCompared(std::string_view name);

 private:
  std::set<std::string> taken_;  // as compared: ASCII letters in lower case
  // For a title given more than once, as compared, the copy number to try
  // next: every number below it is taken, so that each name is found in
  // time that does not grow with the copies before it.
  std::map<std::string, int> nextCopy_;
};

// A list's name without its extension ("codes.txt" gives "codes"): the
// name of what is made of the list as a whole, as its cheat file for PSEMU,
// and the title of the game that code lines before any title belong to.  A
// name with no extension, or that is an extension alone (".txt"), stays
// whole.
std::string_view listStem(std::string_view listName);

}  // namespace merivane

#endif  // MERIVANE_EXPORT_FILE_NAMES_H_
