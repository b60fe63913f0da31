# Helpers that keep the top-level list short: sources are found by folder.

# Our own code builds warning-free; third-party headers come in as system headers.
function(runewake_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 reports -Wrestrict on plain std::string concatenation once inlined at -O2 and above
  # (GCC bug 105329): a false alarm from the library's own code, not from ours.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# runewake_collect(<out-var> <dir>... [EXCLUDE <dir>...]): every .cpp below the folders.
function(runewake_collect out)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  set(result "")
  foreach(dir IN LISTS ARG_UNPARSED_ARGUMENTS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND result ${found})
  endforeach()
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(FILTER result EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${dir}/")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# A library whose folders hold no code yet is simply not made; later work fills it in.
function(runewake_add_library name sources)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    runewake_warnings(${name})
  endif()
endfunction()

function(runewake_link_if target scope)
  if(NOT TARGET ${target})
    return()
  endif()
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep} OR dep MATCHES "::")
      target_link_libraries(${target} ${scope} ${dep})
    endif()
  endforeach()
endfunction()
