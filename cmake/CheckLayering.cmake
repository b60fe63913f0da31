# Layering check: every folder of src/ includes only folders at or below its own layer, so the
# arrows between folders point down. Run as a test (cmake -DSOURCE_DIR=<src> -P CheckLayering.cmake);
# it fails naming each file and the include that breaks the order.
#
# The layers, lowest first:
#   platform   the engine; knows nothing of the game
#   records    store keys, the analytics catalogue, the coin multipliers: records every game folder uses
#   run        run core: run controller, score, health, the mage, camera, enemies, spawner
#   progression experience, pick-ups, the level-up panel and the Ability base
#   combat     projectiles and the abilities
#   endgame    game-over screen, revival offer, ads and analytics glue
#   meta       menu: wallet, maps, ability collection, shop, audio settings
#   effects    world and screen effects
#   content    scene builders, prototypes, tuning
#   app        the program
# Where a lower folder has to reach a higher one, the lower one owns a small interface or value
# that the higher one fills (run/ExperienceReceiver, run/RunModifiers).
#
# Besides the order: the window backends (platform/sdl, platform/web) are included only by
# themselves and by app, SDL's own headers only inside the backends, and no include climbs out of
# its folder with "../".
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "layering: pass -DSOURCE_DIR=<the project's src folder> (got \"${SOURCE_DIR}\")")
endif()

set(layers platform records run progression combat endgame meta effects content app)
set(backends platform/sdl platform/web)
string(REPLACE ";" " < " order "${layers}")

set(faults "")

file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SOURCE_DIR}/${entry}" AND NOT entry IN_LIST layers)
    list(APPEND faults "src/${entry}/ has no layer: give it its place in cmake/CheckLayering.cmake")
  endif()
endforeach()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h"
     "${SOURCE_DIR}/*.inl")
list(SORT files)
set(checked 0)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  list(FIND layers "${folder}" rank)
  if(rank LESS 0)
    continue()  # reported above
  endif()
  set(backend_file FALSE)
  foreach(backend IN LISTS backends)
    if(file MATCHES "^${backend}/")
      set(backend_file TRUE)
    endif()
  endforeach()
  math(EXPR checked "${checked} + 1")

  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" path "${line}")
    if(path MATCHES "^\\.\\./|/\\.\\./")
      list(APPEND faults "src/${file} includes \"${path}\": name the header from src/, not by climbing out")
      continue()
    endif()
    if(path MATCHES "^SDL" AND NOT backend_file)
      list(APPEND faults "src/${file} includes <${path}>: only src/platform/sdl and src/platform/web may use SDL")
      continue()
    endif()
    if(NOT path MATCHES "/")
      continue()  # a standard or library header, or one beside the file
    endif()
    string(REGEX MATCH "^[^/]+" target "${path}")
    list(FIND layers "${target}" target_rank)
    if(target_rank LESS 0)
      continue()  # a library's header (fmt/, box2d/, gtest/ ...)
    endif()
    if(target_rank GREATER rank)
      list(APPEND faults "src/${file} includes \"${path}\": ${folder} sits below ${target} (${order})")
      continue()
    endif()
    if(NOT backend_file AND NOT folder STREQUAL "app")
      foreach(backend IN LISTS backends)
        if(path MATCHES "^${backend}/")
          list(APPEND faults "src/${file} includes \"${path}\": only app and the backends may include src/${backend}")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "layering: no source files under ${SOURCE_DIR}")
endif()
list(LENGTH faults count)
if(count GREATER 0)
  list(JOIN faults "\n  " report)
  message(FATAL_ERROR "layering: ${count} include(s) against the layer order:\n  ${report}")
endif()
message(STATUS "layering: ${checked} files, every include points down (${order})")
