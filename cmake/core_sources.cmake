# The sources of the converter's core, merivane_core, relative to the
# project's root: set here once, for every build.
#
#   MERIVANE_CORE_SOURCES         the conversion, the steps of a run and
#                                 its notes (why each line was ignored, in
#                                 words, and whether the input looks like
#                                 text), which need nothing of a C library
#                                 or an operating system: every build has
#                                 them, MERIVANE.COM too, on its own runtime
#   MERIVANE_EXPORT_SOURCES       the exports to other emulators' cheat
#                                 files, which need the C and C++
#                                 libraries; merivane-export alone links
#                                 them
#   MERIVANE_CORE_HOSTED_SOURCES  need the C and C++ libraries: the
#                                 exports, memory streams, and files by
#                                 path over the system's calls
#   MERIVANE_CORE_SYSTEM_SOURCE   those calls, on POSIX or on Windows
set(MERIVANE_CORE_SOURCES
  convert/code_list_converter.cc
  convert/ignored_reason.cc
  convert/run.cc
  convert/run_notes.cc
  textfile/block_scanner.cc
  textfile/text_file_check.cc
  textfile/text_line_reader.cc
  textfile/text_line_writer.cc
)
set(MERIVANE_EXPORT_SOURCES
  convert/cheat_export.cc
  convert/duckstation_file.cc
  convert/file_names.cc
  convert/retroarch_file.cc
  convert/text_encoding.cc
)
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
