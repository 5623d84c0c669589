// Paths on POSIX systems: bytes, which pass as they are.

#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "app/path_text.h"

namespace merivane {

namespace {

char temporary[4096];
volatile sig_atomic_t temporaryArmed = 0;
bool handlersInstalled = false;

// Removes the temporary file and lets the signal end the program as it
// would have: the handler was reset to the default as it was called.
void onInterrupt(int signalNumber) {
  if (temporaryArmed != 0) (void)unlink(temporary);
  (void)raise(signalNumber);
}

void installHandlers() {
  struct sigaction handler = {};
  handler.sa_handler = onInterrupt;
  handler.sa_flags = SA_RESETHAND;
  sigemptyset(&handler.sa_mask);
  // SIGXFSZ too: a file-size limit ends the program at the write past it.
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ}) {
    struct sigaction before;
    // A signal the caller ignores (nohup) stays ignored.
    if (sigaction(signalNumber, &handler, &before) == 0 &&
        before.sa_handler == SIG_IGN) {
      (void)sigaction(signalNumber, &before, nullptr);
    }
  }
  handlersInstalled = true;
}

}  // namespace

void removeOnInterrupt(const PathChar* path) {
  temporaryArmed = 0;
  if (path == nullptr) return;
  if (!handlersInstalled) installHandlers();
  const std::size_t length = std::strlen(path);
  // A path too long to keep is left to the system's own clean-up: none.
  if (length >= sizeof temporary) return;
  std::memcpy(temporary, path, length + 1);
  temporaryArmed = 1;
}

bool isPathSeparator(PathChar c) { return c == '/'; }

void appendUtf8(std::string_view text, PathString* path) { path->append(text); }

std::string utf8Of(const PathString& path) { return path; }

}  // namespace merivane
