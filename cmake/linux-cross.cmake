# Shared part of the toolchain files for other Linux processors: set
# MERIVANE_CROSS_TRIPLE, MERIVANE_CROSS_PROCESSOR and MERIVANE_CROSS_QEMU,
# then include this file.
#
# The program and its tests are linked statically, so qemu-user runs them
# with no target libraries installed.  The compiler is Debian's cross g++
# (g++-TRIPLE) where it is installed, else clang with --target and Debian's
# cross libraries (libstdc++-12-dev-ARCH-cross, binutils-TRIPLE), which do
# not conflict with gcc-multilib as the cross g++ does.
# -DMERIVANE_CROSS_COMPILER=gcc or clang chooses.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${MERIVANE_CROSS_PROCESSOR})

if(NOT MERIVANE_CROSS_COMPILER)
  find_program(MERIVANE_CROSS_GXX ${MERIVANE_CROSS_TRIPLE}-g++)
  if(MERIVANE_CROSS_GXX)
    set(MERIVANE_CROSS_COMPILER gcc)
  else()
    set(MERIVANE_CROSS_COMPILER clang)
  endif()
endif()
set(MERIVANE_CROSS_COMPILER ${MERIVANE_CROSS_COMPILER} CACHE STRING
  "Cross compiler: gcc (g++-${MERIVANE_CROSS_TRIPLE}) or clang (clang --target)")

if(MERIVANE_CROSS_COMPILER STREQUAL "gcc")
  set(CMAKE_C_COMPILER ${MERIVANE_CROSS_TRIPLE}-gcc)
  set(CMAKE_CXX_COMPILER ${MERIVANE_CROSS_TRIPLE}-g++)
else()
  set(CMAKE_C_COMPILER clang)
  set(CMAKE_CXX_COMPILER clang++)
  set(CMAKE_C_COMPILER_TARGET ${MERIVANE_CROSS_TRIPLE})
  set(CMAKE_CXX_COMPILER_TARGET ${MERIVANE_CROSS_TRIPLE})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${MERIVANE_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(MERIVANE_QEMU ${MERIVANE_CROSS_QEMU} NO_CMAKE_FIND_ROOT_PATH)
if(MERIVANE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MERIVANE_QEMU})
endif()
