# Cross-compiles merivane.exe, a statically linked Windows console program,
# with Debian's mingw-w64 (package g++-mingw-w64-x86-64-posix).  Programs it
# builds run under wine (packages wine and wine64).
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No DLLs beside the .exe: the C and C++ runtimes and winpthread are linked
# in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# wine, on the PATH, starts wine64 for a 64-bit program.
find_program(MERIVANE_WINE NAMES wine NO_CMAKE_FIND_ROOT_PATH)
if(MERIVANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MERIVANE_WINE})
endif()
