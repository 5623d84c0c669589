# Cross-compiles merivane and its unit tests for IBM Z Linux, a big-endian
# processor, linked statically; ctest runs the unit tests under qemu-s390x
# (package qemu-user), which guards every byte-order and bit-mask
# assumption.  Compiler: g++-s390x-linux-gnu, or clang with
# libstdc++-12-dev-s390x-cross and binutils-s390x-linux-gnu.
#
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake -DBUILD_TESTING=ON

set(MERIVANE_CROSS_TRIPLE s390x-linux-gnu)
set(MERIVANE_CROSS_PROCESSOR s390x)
set(MERIVANE_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
