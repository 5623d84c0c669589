// The start of MERIVANE.COM: from DOS to programMain and back.

#ifndef MERIVANE_DOS_START_H_
#define MERIVANE_DOS_START_H_

#include <cstddef>

namespace merivane {
namespace dos {

// The most arguments a command line gives the program; the command tail
// holds 126 bytes, so it cannot carry more.
constexpr std::size_t kMaxArguments = 64;

// Splits a command tail of |length| bytes at spaces and tabs, as DOS
// programs do: no quotes, no escapes.  The arguments are copied into
// |storage| of at least length + 1 bytes, each ending with NUL, and
// |arguments| gets a pointer to each, at most kMaxArguments.  Returns how
// many there are.
std::size_t splitCommandTail(const char* tail, std::size_t length,
                             char* storage, char** arguments);

}  // namespace dos
}  // namespace merivane

// The program proper.  |argv[0]| is the program's name, the rest come from
// the command tail; the value returned is the exit status.
int programMain(int argc, char** argv);

#endif  // MERIVANE_DOS_START_H_
