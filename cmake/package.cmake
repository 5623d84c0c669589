# What `cmake --install` puts in place and what `cpack -G DEB` packages: the
# two programs, merivane and merivane-export, their manual pages, the README with the design and platform notes,
# the copyright file and the changelog; the package also holds lintian's
# overrides, which mean nothing outside it.  Manual page and changelog are
# compressed with gzip -9n, which stores no name and no time, so the package
# stays reproducible.

# The project's own name, at an address that reaches no one; a packager
# names the maintainer with -DMERIVANE_MAINTAINER="Name <address>".
set(MERIVANE_MAINTAINER "merivane maintainers <maintainers@merivane.example>"
  CACHE STRING "Maintainer named in the Debian package")

include(GNUInstallDirs)
# Folders made by the install take these modes, not the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS merivane merivane-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md doc/design.md doc/platforms.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual pages and the changelog take their version and maintainer from
# the project.
configure_file(doc/merivane.1.in ${PROJECT_BINARY_DIR}/merivane.1 @ONLY)
configure_file(doc/merivane-export.1.in ${PROJECT_BINARY_DIR}/merivane-export.1 @ONLY)
configure_file(packaging/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
file(STRINGS packaging/changelog.in changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^merivane \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog.in does not begin with version "
    "${PROJECT_VERSION}: ${changelog_top}")
endif()

if(NOT WIN32)
  find_program(MERIVANE_GZIP gzip)
  if(NOT MERIVANE_GZIP)
    message(FATAL_ERROR "gzip is needed to compress the manual page and the changelog")
  endif()
  foreach(name merivane.1 merivane-export.1 changelog)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${name}.gz
      COMMAND ${MERIVANE_GZIP} -9nf -k ${name}
      DEPENDS ${PROJECT_BINARY_DIR}/${name}
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
      COMMENT "Compressing ${name}")
  endforeach()
  add_custom_target(merivane_docs ALL DEPENDS ${PROJECT_BINARY_DIR}/merivane.1.gz
    ${PROJECT_BINARY_DIR}/merivane-export.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/merivane.1.gz ${PROJECT_BINARY_DIR}/merivane-export.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz packaging/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # Only for the package: a plain install leaves the overrides out, and
  # CPack installs them on their own (CPACK_INSTALL_CMAKE_PROJECTS below).
  install(FILES packaging/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME merivane
    COMPONENT package_only EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME merivane)
set(CPACK_PACKAGE_VENDOR merivane)
set(CPACK_PACKAGE_CONTACT "${MERIVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The formats merivane-export writes, by their titles, from the rows of the
# table of formats (export/export_formats.h): {"name", "Title", ...}.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/export/export_formats.h)
file(READ ${PROJECT_SOURCE_DIR}/export/export_formats.h merivane_format_table)
string(REGEX MATCHALL "\n +{\"[a-z0-9]+\",[ \n]*\"[^\"]+\"" merivane_format_rows
  "${merivane_format_table}")
set(merivane_format_titles "")
foreach(row IN LISTS merivane_format_rows)
  string(REGEX REPLACE ".*\"([^\"]+)\"$" "\\1" title "${row}")
  list(APPEND merivane_format_titles "${title}")
endforeach()
list(POP_BACK merivane_format_titles merivane_last_format)
if(NOT merivane_last_format)
  message(FATAL_ERROR "no row of formats found in export/export_formats.h")
endif()
list(JOIN merivane_format_titles ", " merivane_formats)
string(APPEND merivane_formats " or ${merivane_last_format}")
set(CPACK_PACKAGE_DESCRIPTION
  "merivane reads a text file of PlayStation cheat codes in the Action Replay\ncode-list format and writes the same codes as a cheat file in the PSEMU\nformat, for PlayStation emulators. It handles the DOS text conventions (CR LF\nline ends, a Ctrl-Z end mark) itself, so its output is the same byte for\nbyte on every platform.\n.\nmerivane-export reads the same lists and writes the cheat files of other\nemulators: ${merivane_formats}.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package holds what a plain install puts in place, then the files
# installed only into the package.
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${PROJECT_BINARY_DIR};merivane;ALL;/"
  "${PROJECT_BINARY_DIR};merivane;package_only;/")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# cmake/package_strip.cmake strips the staged program as Debian's dh_strip
# does, .comment and .note included; CPack's own strip keeps them.
set(CPACK_STRIP_FILES OFF)
set(CPACK_MERIVANE_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_strip.cmake)
# Sets SOURCE_DATE_EPOCH, when it is not set, from the last commit.
set(CPACK_MERIVANE_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_time.cmake)
include(CPack)

# `cmake --build build --target deb` makes the package as `cpack -G DEB`
# does, under umask 022: CPack gives the members of the .deb archive the
# modes the builder's umask leaves them.
add_custom_target(deb
  COMMAND sh -c "umask 022 && exec \"$0\" -G DEB --config CPackConfig.cmake" ${CMAKE_CPACK_COMMAND}
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  DEPENDS merivane merivane-export merivane_docs
  COMMENT "Making the Debian package"
  VERBATIM)
