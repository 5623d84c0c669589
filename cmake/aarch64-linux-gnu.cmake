# Cross-compiles merivane and its unit tests for 64-bit Arm Linux, linked
# statically; ctest runs the unit tests under qemu-aarch64 (package
# qemu-user).  Compiler: g++-aarch64-linux-gnu, or clang with
# libstdc++-12-dev-arm64-cross and binutils-aarch64-linux-gnu.
#
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DBUILD_TESTING=ON

set(MERIVANE_CROSS_TRIPLE aarch64-linux-gnu)
set(MERIVANE_CROSS_PROCESSOR aarch64)
set(MERIVANE_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
