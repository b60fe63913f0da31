# Shows that the layering check can fail: it runs cmake/CheckLayering.cmake on small source trees
# written here, one clean and one per kind of fault, and expects the clean one to pass and each
# faulty one to fail naming the file and the include.
# Usage: cmake -DCHECK=<CheckLayering.cmake> -DWORKDIR=<scratch dir> -P LayeringCheckTest.cmake
cmake_minimum_required(VERSION 3.25)

set(failures "")

# write_tree(<name> <file> <text> [<file> <text>]...): a tree holding a clean base plus these files.
function(write_tree name)
  set(root "${WORKDIR}/${name}/src")
  file(REMOVE_RECURSE "${WORKDIR}/${name}")
  file(WRITE "${root}/platform/core/World.hpp" "#pragma once\n#include <vector>\n")
  file(WRITE "${root}/platform/sdl/Display.cpp" "#include <SDL.h>\n#include \"platform/core/World.hpp\"\n")
  file(WRITE "${root}/records/StoreKeys.hpp" "#pragma once\n#include \"platform/core/World.hpp\"\n")
  file(WRITE "${root}/run/Enemy.cpp"
       "#include \"run/Enemy.hpp\"\n#include \"records/StoreKeys.hpp\"\n#include <fmt/format.h>\n")
  file(WRITE "${root}/combat/Blizzard.cpp" "#include \"run/Enemy.hpp\"\n#include \"progression/Ability.hpp\"\n")
  file(WRITE "${root}/meta/Coins.cpp" "#include \"endgame/GameOver.hpp\"\n")
  file(WRITE "${root}/app/Main.cpp" "#include \"content/Content.hpp\"\n#include \"platform/sdl/Backend.hpp\"\n")
  set(pairs ${ARGN})
  list(LENGTH pairs n)
  if(n GREATER 0)
    math(EXPR last "${n} - 1")
    foreach(i RANGE 0 ${last} 2)
      math(EXPR j "${i} + 1")
      list(GET pairs ${i} path)
      list(GET pairs ${j} text)
      file(WRITE "${root}/${path}" "${text}")
    endforeach()
  endif()
endfunction()

function(run_check name out_result out_output)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${WORKDIR}/${name}/src" -P "${CHECK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

# expect_fault(<name> <expected text> <file> <text>...): the check fails and says <expected text>.
function(expect_fault name expected)
  write_tree(${name} ${ARGN})
  run_check(${name} result output)
  string(FIND "${output}" "${expected}" at)
  if(result EQUAL 0 OR at LESS 0)
    set(failures "${failures}\n${name}: expected a failure saying '${expected}', got (exit ${result}):\n${output}"
        PARENT_SCOPE)
  endif()
endfunction()

write_tree(clean)
run_check(clean result output)
if(NOT result EQUAL 0)
  set(failures "${failures}\nclean: a tree whose arrows all point down failed:\n${output}")
endif()

expect_fault(upward "src/run/Player.cpp includes \"combat/FastRecharge.hpp\": run sits below combat"
             run/Player.cpp "#include \"run/Player.hpp\"\n#include \"combat/FastRecharge.hpp\"\n")
expect_fault(endgame_to_meta "src/endgame/GameOver.cpp includes \"meta/MenuController.hpp\""
             endgame/GameOver.cpp "#include \"meta/MenuController.hpp\"\n")
expect_fault(angle_brackets "src/progression/Experience.cpp includes \"meta/StoreKeys.hpp\""
             progression/Experience.cpp "  #  include <meta/StoreKeys.hpp>\n")
expect_fault(into_platform "src/platform/core/Log.cpp includes \"records/StoreKeys.hpp\""
             platform/core/Log.cpp "#include \"records/StoreKeys.hpp\"\n")
expect_fault(backend "src/content/Art.cpp includes \"platform/sdl/Display.hpp\": only app and the backends"
             content/Art.cpp "#include \"platform/sdl/Display.hpp\"\n")
expect_fault(sdl_header "src/run/Pause.cpp includes <SDL_keyboard.h>" run/Pause.cpp "#include <SDL_keyboard.h>\n")
expect_fault(climbing "src/meta/Shop.cpp includes \"../endgame/GameOver.hpp\"" meta/Shop.cpp
             "#include \"../endgame/GameOver.hpp\"\n")
expect_fault(unknown_folder "src/ui/ has no layer" ui/Panel.cpp "#include \"platform/core/World.hpp\"\n")

file(REMOVE_RECURSE "${WORKDIR}")
if(failures)
  message(FATAL_ERROR "layering check test:${failures}")
endif()
message(STATUS "layering check test: the clean tree passes and every fault is named")
