# The sources of the converter's core, merivane_core, relative to the
# project's root: set here once, for every build.
#
#   MERIVANE_CORE_SOURCES         textfile/, convert/ and run/: the
#                                 conversion, the steps of a run and its
#                                 notes (why each line was ignored, in
#                                 words, and whether the input looks like
#                                 text), which need nothing of a C library
#                                 or an operating system: every build has
#                                 them, MERIVANE.COM too, on its own runtime
#   MERIVANE_EXPORT_SOURCES       export/: the exports to other emulators' cheat
#                                 files, which need the C and C++
#                                 libraries; merivane-export alone links
#                                 them
#   MERIVANE_CORE_HOSTED_SOURCES  need the C and C++ libraries: the
#                                 exports, memory streams, and files by
#                                 path over the system's calls
#   MERIVANE_CORE_SYSTEM_SOURCE   those calls, on POSIX or on Windows
set(MERIVANE_CORE_SOURCES
  convert/code_list_converter.cc
  convert/fast_path.cc
  run/ignored_reason.cc
  run/run.cc
  run/run_notes.cc
  textfile/block_scanner.cc
  textfile/text_file_check.cc
  textfile/text_line_reader.cc
  textfile/text_line_writer.cc
)
# Every source of export/ but its tests, found by name, so that a format's
# writer, in a file of its own, needs no line here.
file(GLOB MERIVANE_EXPORT_SOURCES CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_CURRENT_LIST_DIR}/.. ${CMAKE_CURRENT_LIST_DIR}/../export/*.cc)
list(FILTER MERIVANE_EXPORT_SOURCES EXCLUDE REGEX "_test\\.cc$")
set(MERIVANE_CORE_HOSTED_SOURCES
  ${MERIVANE_EXPORT_SOURCES}
  textfile/file.cc
  textfile/memory_stream.cc
)
if(WIN32)
  set(MERIVANE_CORE_SYSTEM_SOURCE textfile/file_win32.cc)
else()
  set(MERIVANE_CORE_SYSTEM_SOURCE textfile/file_posix.cc)
endif()
