# Converts the bundled example with the cross-built program under its
# emulator and compares the result byte for byte with the example cheat
# file: the same output on every processor.
#
#   cmake -DEMULATOR=qemu-s390x -DPROGRAM=merivane -DEXAMPLES=dir -DOUT=file -P run_example.cmake
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${EXAMPLES}/example.txt ${OUT}
  RESULT_VARIABLE status OUTPUT_VARIABLE printed)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with status ${status}:\n${printed}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${EXAMPLES}/example.cht
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${OUT} differs from ${EXAMPLES}/example.cht")
endif()
