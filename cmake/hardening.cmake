# Hardening of the release builds with GCC and Clang, as Debian builds its
# packages: stack protector, fortified libc calls, stack-clash protection,
# control-flow protection on x86, read-only relocations bound at start, and
# a position-independent executable.
#
#   -DMERIVANE_HARDENING=OFF   builds without any of it
#
# It applies to Release, RelWithDebInfo and MinSizeRel builds of ELF
# programs; a Debug build, a sanitizer or fuzz build, the Windows build, the
# DOS .COM and the WebAssembly page, which have no loader to harden, are left
# alone.  Include it after merivane_options is made.

option(MERIVANE_HARDENING "Harden release builds (GCC and Clang, ELF platforms)" ON)

if(MERIVANE_HARDENING AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND NOT WIN32 AND NOT APPLE AND NOT MERIVANE_SANITIZE AND NOT MERIVANE_FUZZ
   AND NOT MERIVANE_DOS AND NOT EMSCRIPTEN)
  set(release "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  # _FORTIFY_SOURCE needs the optimizer, which only the release builds run;
  # undefining it first keeps a compiler that predefines it quiet.
  target_compile_options(merivane_options INTERFACE
    "$<${release}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
  # Not every compiler protects against stack clash on every processor
  # (clang 14 does not on aarch64); such a flag is left out, and said so.
  set(flags -fstack-clash-protection)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
    list(APPEND flags -fcf-protection)
  endif()
  include(CheckCXXCompilerFlag)
  foreach(flag ${flags})
    string(MAKE_C_IDENTIFIER "MERIVANE_HAS${flag}" has_flag)
    # clang only warns about a flag it does not use for the target.
    set(CMAKE_REQUIRED_FLAGS -Werror)
    check_cxx_compiler_flag(${flag} ${has_flag})
    unset(CMAKE_REQUIRED_FLAGS)
    if(${has_flag})
      target_compile_options(merivane_options INTERFACE "$<${release}:${flag}>")
    else()
      message(STATUS "Hardening: ${CMAKE_CXX_COMPILER_ID} for ${CMAKE_SYSTEM_PROCESSOR} has no ${flag}")
    endif()
  endforeach()
  target_link_options(merivane_options INTERFACE "$<${release}:LINKER:-z,relro,-z,now>")

  # A static program (the cross builds for other processors) is not
  # position-independent: -static and -pie do not go together.  The library
  # is compiled as part of the executable (-fPIE), not as shared code
  # (-fPIC), which would keep the compiler from inlining across it.
  if(NOT CMAKE_EXE_LINKER_FLAGS MATCHES "(^| )-static( |$)")
    include(CheckPIESupported)
    check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
    if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
      message(FATAL_ERROR "the compiler cannot link a position-independent "
        "executable; -DMERIVANE_HARDENING=OFF builds without hardening:\n${pie_output}")
    endif()
    target_compile_options(merivane_options INTERFACE "$<${release}:${CMAKE_CXX_COMPILE_OPTIONS_PIE}>")
    target_link_options(merivane_options INTERFACE "$<${release}:${CMAKE_CXX_LINK_OPTIONS_PIE}>")
  endif()
  message(STATUS "Hardened release build (MERIVANE_HARDENING)")
endif()
