# The tests, built with -DBUILD_TESTING=ON (off by default, so that building
# the program needs no GoogleTest).  A missing GoogleTest is then an error.
#
#   merivane_unit_tests        MERIVANE_UNIT_TEST_SOURCES: portable, in
#                              memory, no fork or pipe; they run wherever the
#                              program is built, under the emulator of a
#                              cross build (qemu-user, wine) too
#   merivane_end_to_end_tests  MERIVANE_END_TO_END_TEST_SOURCES: the real
#                              binary run with fork and pipes; POSIX hosts
#   example_conversion         the example converted by the program under
#                              qemu-user in a cross build for another Linux
#   man_page_lint, export_man_page_lint
#                              the man pages render without a warning
#   doc_samples                every sample of the README and the man pages
#                              run, and compared with what the programs print
#                              (.ci/doc_blocks.sh --samples)
#   page                       the browser page built with Emscripten and
#                              tested in headless Chromium and Firefox
#                              (cmake/page_test.sh)
#   windows_smoke              both .exe cross-built with mingw-w64 and run
#                              under wine by app/windows_smoke_test.sh
#                              (cmake/windows_test.sh), beside the native
#                              programs, and the Windows readme's samples
#
# The last four entries belong to a native build for this machine, and not
# to one under the sanitizers, which would run them a second time.  page
# and windows_smoke are skipped where their tools are not installed.
#
# A cross build takes GoogleTest's sources (Debian's libgtest-dev puts them
# in /usr/src/googletest) and builds them for the target.

if(CMAKE_CROSSCOMPILING)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(FATAL_ERROR "a cross build runs its tests under CMAKE_CROSSCOMPILING_EMULATOR, "
      "which is not set; -DBUILD_TESTING=OFF builds without tests")
  endif()
  set(MERIVANE_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest sources to build for the target of a cross build")
  if(NOT EXISTS ${MERIVANE_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "no GoogleTest sources in ${MERIVANE_GTEST_SOURCE_DIR} "
      "(Debian: apt-get install libgtest-dev)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${MERIVANE_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

add_executable(merivane_unit_tests ${MERIVANE_UNIT_TEST_SOURCES})
target_link_libraries(merivane_unit_tests PRIVATE merivane_core GTest::gtest_main)
# Files of the source tree built into the unit tests as strings, so that
# they need no file of it where they run (under wine, for one): the bundled
# example, and the list with a note of every kind, what a run prints for
# it and the page's words for each line it ignores (testdata/).
# embed_file(HEADER NAME FILE): HEADER in the build folder holds the bytes
# of FILE, a path in the source tree, as the array NAME.
function(embed_file header name file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${file})
  file(READ ${PROJECT_SOURCE_DIR}/${file} hex HEX)
  string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
  file(WRITE ${PROJECT_BINARY_DIR}/${header}
    "// Made by cmake/tests.cmake from ${file}.\n"
    "constexpr char ${name}[] = \"${escaped}\";\n")
endfunction()
embed_file(example_list.h kExampleList examples/example.txt)
embed_file(notes_list.h kNotesList testdata/notes.txt)
embed_file(notes_stderr.h kNotesStderr testdata/notes.stderr)
embed_file(notes_reasons.h kNotesReasons testdata/notes.reasons)
target_include_directories(merivane_unit_tests PRIVATE ${PROJECT_BINARY_DIR})

if(CMAKE_CROSSCOMPILING)
  # One run of the whole executable: each start of an emulator costs.
  add_test(NAME merivane_unit_tests COMMAND merivane_unit_tests)
  set_tests_properties(merivane_unit_tests PROPERTIES TIMEOUT 900)
  if(WIN32)
    # wine keeps its state in a prefix of the build's own.
    set_tests_properties(merivane_unit_tests PROPERTIES
      ENVIRONMENT "WINEPREFIX=${PROJECT_BINARY_DIR}/wine-prefix;WINEDEBUG=-all")
  endif()
else()
  gtest_discover_tests(merivane_unit_tests DISCOVERY_MODE PRE_TEST)
endif()

if(UNIX AND NOT CMAKE_CROSSCOMPILING)
  add_executable(merivane_end_to_end_tests ${MERIVANE_END_TO_END_TEST_SOURCES})
  target_link_libraries(merivane_end_to_end_tests PRIVATE merivane_core GTest::gtest_main)
  target_compile_definitions(merivane_end_to_end_tests PRIVATE
    MERIVANE_BINARY="$<TARGET_FILE:merivane>"
    MERIVANE_EXPORT_BINARY="$<TARGET_FILE:merivane-export>"
    MERIVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    MERIVANE_VERSION="${PROJECT_VERSION}")
  add_dependencies(merivane_end_to_end_tests merivane merivane-export)
  gtest_discover_tests(merivane_end_to_end_tests DISCOVERY_MODE PRE_TEST)

endif()

if(UNIX AND CMAKE_CROSSCOMPILING)
  # The program itself on the other processor: the example, byte for byte.
  add_test(NAME example_conversion COMMAND ${CMAKE_COMMAND}
    -DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR} -DPROGRAM=$<TARGET_FILE:merivane>
    -DEXAMPLES=${PROJECT_SOURCE_DIR}/examples -DOUT=${PROJECT_BINARY_DIR}/example.cht
    -P ${PROJECT_SOURCE_DIR}/cmake/run_example.cmake)
endif()

if(UNIX AND NOT CMAKE_CROSSCOMPILING AND NOT MERIVANE_SANITIZE AND NOT MERIVANE_FUZZ)
  # Each program needs the C library alone, which is what makes it start
  # as fast as a C program (doc/design.md, "Start-up").
  find_program(READELF readelf)
  if(READELF AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    foreach(program merivane merivane-export)
      add_test(NAME ${program}_needs_the_c_library_alone
        COMMAND bash ${PROJECT_SOURCE_DIR}/.ci/check_needed.sh $<TARGET_FILE:${program}>)
    endforeach()
  endif()
  find_program(GROFF groff)
  if(GROFF)
    # The man pages render without a single warning.
    add_test(NAME man_page_lint COMMAND ${CMAKE_COMMAND}
      -DGROFF=${GROFF} -DPAGE=${PROJECT_BINARY_DIR}/merivane.1
      -P ${PROJECT_SOURCE_DIR}/cmake/lint_man_page.cmake)
    add_test(NAME export_man_page_lint COMMAND ${CMAKE_COMMAND}
      -DGROFF=${GROFF} -DPAGE=${PROJECT_BINARY_DIR}/merivane-export.1
      -P ${PROJECT_SOURCE_DIR}/cmake/lint_man_page.cmake)
  endif()
  add_test(NAME doc_samples COMMAND bash ${PROJECT_SOURCE_DIR}/.ci/doc_blocks.sh --samples
    $<TARGET_FILE_DIR:merivane> ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/doc/platforms.md
    ${PROJECT_SOURCE_DIR}/doc/design.md ${PROJECT_BINARY_DIR}/merivane.1
    ${PROJECT_BINARY_DIR}/merivane-export.1)
  # The page is built where MERIVANE_PAGE_BUILD_DIR says: CI names the
  # folder of doc/platforms.md's build, which its release is compared with.
  set(MERIVANE_PAGE_BUILD_DIR ${PROJECT_BINARY_DIR}/page CACHE PATH
    "Where the page test builds the page with Emscripten")
  add_test(NAME page COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/page_test.sh
    ${PROJECT_SOURCE_DIR} ${MERIVANE_PAGE_BUILD_DIR} $<TARGET_FILE:merivane>)
  add_test(NAME windows_smoke COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/windows_test.sh
    ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/windows ${PROJECT_VERSION} ${MERIVANE_WERROR}
    $<TARGET_FILE_DIR:merivane>)
  set_tests_properties(page windows_smoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
