# Builds MERIVANE.COM, a DOS program for any 386 or later: clang generates
# 386 code that runs in real mode (-m16), and GNU ld lays it out as a flat
# .COM image loaded at offset 0x100 of its segment.  The program brings its
# own small runtime (dos/); it links no C library.  g++-multilib gives the
# 32-bit C and C++ headers.
#
#   cmake -S . -B build-dos -DCMAKE_TOOLCHAIN_FILE=cmake/dos-i386.cmake
#   cmake --build build-dos

set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)

set(CMAKE_CXX_COMPILER clang++)
find_program(MERIVANE_DOS_LD NAMES ld.bfd ld REQUIRED)
set(CMAKE_LINKER ${MERIVANE_DOS_LD} CACHE FILEPATH "GNU ld, for the .COM image")

# No C library to link against: the compiler checks build a static library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Real mode, 386 instructions, nothing of a hosted runtime: no exceptions,
# no RTTI, no unwind tables, no stack protector, absolute addresses.
set(CMAKE_CXX_FLAGS_INIT
  "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -mno-sse -mno-mmx \
-fno-pic -fno-pie -fno-stack-protector -fno-asynchronous-unwind-tables \
-fno-unwind-tables -fno-threadsafe-statics -fno-use-cxa-atexit -ffunction-sections \
-fdata-sections")

# The top-level CMakeLists.txt builds dos/ alone for this platform.
set(MERIVANE_DOS ON)
