#!/usr/bin/env bash
# Other processors and Windows, by the commands of doc/platforms.md: static
# aarch64 and s390x (big-endian) builds whose ctest runs the unit tests and
# the example under qemu-user, and the mingw-w64 build whose ctest runs the
# unit tests under wine, and whose merivane.exe is stripped; all with
# warnings as errors.  The smoke suite of the .exe is the native build's
# ctest's (windows_smoke), which the README's test command runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

step "aarch64 and s390x under qemu"
warnings_as_errors build-aarch64 build-s390x
run_doc_block doc/platforms.md cross

step "Windows build under wine"
warnings_as_errors build-windows
run_doc_block doc/platforms.md windows
# The Release build of merivane.exe, the file users download, is stripped.
sections=$(x86_64-w64-mingw32-objdump -h build-windows/merivane.exe)
if grep -F .debug <<<"$sections"; then
  echo "build-windows/merivane.exe keeps debugging sections"; exit 1
fi
echo "build-windows/merivane.exe: $(stat -c %s build-windows/merivane.exe) bytes, no .debug sections"
step ""
