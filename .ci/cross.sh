#!/usr/bin/env bash
# Other processors and Windows: static aarch64 and s390x (big-endian) builds
# whose ctest runs the unit tests and the example under qemu-user, and the
# mingw-w64 build whose ctest runs the unit tests and the smoke suite under
# wine, and whose merivane.exe is stripped.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

# clang cross-compiles for Linux with Debian's cross libraries; the cross
# g++ is used instead where it is installed (it conflicts with gcc-multilib).
need cmake make clang libgtest-dev qemu-user \
  binutils-aarch64-linux-gnu libstdc++-12-dev-arm64-cross libc6-dev-arm64-cross \
  binutils-s390x-linux-gnu libstdc++-12-dev-s390x-cross libc6-dev-s390x-cross \
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64

for target in aarch64-linux-gnu s390x-linux-gnu; do
  step "$target under qemu"
  cmake -S . -B "build-$target" -DCMAKE_TOOLCHAIN_FILE="cmake/$target.cmake" \
    -DBUILD_TESTING=ON -DMERIVANE_WERROR=ON >"build-$target.log"
  grep -E 'CXX compiler identification|Hardening' "build-$target.log" || true
  cmake --build "build-$target" -j8 >/dev/null
  ctest --test-dir "build-$target" --output-on-failure --no-tests=error -j2
done

step "Windows build under wine"
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DBUILD_TESTING=ON \
  -DMERIVANE_WERROR=ON >/dev/null
cmake --build build-windows -j8 >/dev/null
ctest --test-dir build-windows --output-on-failure --no-tests=error
# The Release build of merivane.exe, the file users download, is stripped.
sections=$(x86_64-w64-mingw32-objdump -h build-windows/merivane.exe)
if grep -F .debug <<<"$sections"; then
  echo "build-windows/merivane.exe keeps debugging sections"; exit 1
fi
echo "build-windows/merivane.exe: $(stat -c %s build-windows/merivane.exe) bytes, no .debug sections"
step ""
