# Read by cpack when it starts.  The times of the files in the package are
# SOURCE_DATE_EPOCH; when it is not set, the time of the last commit.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_MERIVANE_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  else()
    message(WARNING "no SOURCE_DATE_EPOCH and no git history: the package "
      "takes the times of the build and is not reproducible")
  endif()
endif()
