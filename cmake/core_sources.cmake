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
  run/ignored_reason.cc
  run/run.cc
  run/run_notes.cc
  textfile/block_scanner.cc
  textfile/text_file_check.cc
  textfile/text_line_reader.cc
  textfile/text_line_writer.cc
)
set(MERIVANE_EXPORT_SOURCES
  export/cheat_export.cc
  export/cheat_folder.cc
  export/duckstation_file.cc
  export/export_report.cc
  export/file_mark.cc
  export/file_names.cc
  export/retroarch_file.cc
  export/text_encoding.cc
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
