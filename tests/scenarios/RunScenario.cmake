# Runs one scenario script: runewake --headless --data-dir <fresh> <#args: options> --script FILE.
# Passes when the game exits 0 and every file the script names in `screenshot` is a PNG.
file(STRINGS "${SCRIPT}" lines)
list(GET lines 0 first)
set(args "")
if(first MATCHES "^[ \t]*#args:(.*)$")
  separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()

file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
execute_process(
  COMMAND "${BINARY}" --headless --data-dir "${WORKDIR}/data" ${args} --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORKDIR}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} exited with ${status}")
endif()

foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*screenshot[ \t]+(.+)$")
    string(STRIP "${CMAKE_MATCH_1}" shot)
    set(path "${WORKDIR}/${shot}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "scenario ${SCRIPT} did not write ${shot}")
    endif()
    file(READ "${path}" signature LIMIT 8 HEX)
    if(NOT signature STREQUAL "89504e470d0a1a0a")
      message(FATAL_ERROR "${shot} is not a PNG (starts with ${signature})")
    endif()
  endif()
endforeach()
