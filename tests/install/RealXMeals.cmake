# Installs the build into a fresh prefix and drives the installed program in a real X server.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${prefix} ${WORK_DIR}/run
  RESULT_VARIABLE status INPUT_FILE /dev/null)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the meal journey in a real X server failed: ${status}")
endif()
