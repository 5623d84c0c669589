# Reproducible release builds: the same source gives the same bytes in any
# folder and at any time.  The compiler writes no folder of the build into
# the program; the package takes its file times from SOURCE_DATE_EPOCH (see
# cmake/package.cmake), and gzip writes no name or time.

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(merivane_options INTERFACE
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.;-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>")
endif()
