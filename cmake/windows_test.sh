#!/usr/bin/env bash
# The Windows programs' smoke tests, for ctest: cross-builds merivane.exe
# and merivane-export.exe with mingw-w64 (cmake/mingw-w64.cmake) as a
# Release build into WINDOWS_BUILD, and runs app/windows_smoke_test.sh on
# them under wine, beside the native programs in NATIVE_DIR, which they
# are compared with.  Ends with status 77, which ctest reports as a skip,
# when mingw-w64 or wine is not installed.
#
#   cmake/windows_test.sh SOURCE_DIR WINDOWS_BUILD VERSION WERROR NATIVE_DIR
set -euo pipefail
source_dir=$1
windows_build=$2
version=$3
werror=$4
native_dir=$5
skip() {
  echo "skipped: no $1"
  exit 77
}
command -v x86_64-w64-mingw32-g++-posix >/dev/null || skip "x86_64-w64-mingw32-g++-posix (Debian: g++-mingw-w64-x86-64-posix)"
wine=$(command -v wine) || skip "wine (Debian: wine wine64)"

log=$windows_build.log
{
  cmake -S "$source_dir" -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DMERIVANE_WERROR="$werror" &&
    cmake --build "$windows_build" -j"$(nproc)" --target merivane merivane-export
} >"$log" 2>&1 || { cat "$log"; exit 1; }
rm -f "$log"
exec bash "$source_dir/app/windows_smoke_test.sh" "$wine" "$windows_build/merivane.exe" \
  "$source_dir" "$version" "$windows_build/merivane-export.exe" "$native_dir"
