# Run by CPack on the staged files before it packs them: strips the program
# of its symbols and of the .comment and .note sections, as dh_strip does.
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*")
if(NOT programs)
  message(FATAL_ERROR "no program staged under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_MERIVANE_STRIP} --remove-section=.comment
    --remove-section=.note ${program} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CPACK_MERIVANE_STRIP} ${program} failed: ${status}")
  endif()
endforeach()
