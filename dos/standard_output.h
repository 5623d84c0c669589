// Whether a name is the file that standard output writes to, on DOS, where
// COMMAND.COM's > opens that file before the program starts.

#ifndef MERIVANE_DOS_STANDARD_OUTPUT_H_
#define MERIVANE_DOS_STANDARD_OUTPUT_H_

namespace merivane {
namespace dos {

// True if |path| names the file of standard output.  DOS gives no name for
// an open handle, and nothing that tells two handles of one file apart from
// handles of two files: the file is known by what it does.  Standard output
// is a file, not a device (AX=4400h); |path| opens, and a handle of its own
// has the size of standard output's file; that file grows by one byte at
// its end, and |path| grows with it; it is cut back to what it held, and
// the position of standard output is put back.  So a file is refused only
// when it is standard output's, and standard output's file holds the same
// bytes after as before.  Where |path| does not open for reading, the byte
// does not fit, or a handle of its own sees the new size only after a
// close, the file is not refused.
bool isFileOfStandardOutput(const char* path);

}  // namespace dos
}  // namespace merivane

#endif  // MERIVANE_DOS_STANDARD_OUTPUT_H_
