// The run of one conversion, from opening the two files to closing them.

#ifndef MERIVANE_APP_DRIVER_H_
#define MERIVANE_APP_DRIVER_H_

#include "app/outcome.h"
#include "textfile/file.h"

namespace merivane {

// Converts the code list |infile| into the cheat file |outfile|.  Nothing is
// created or truncated unless |infile| opens and |outfile| is another file.
// The output is closed before the input, on every path.
RunStatus convertFile(const PathChar* infile, const PathChar* outfile);

}  // namespace merivane

#endif  // MERIVANE_APP_DRIVER_H_
