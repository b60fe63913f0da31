# The browser build's dependencies. Debian's emscripten has no ports, so the C libraries come
# from RUNEWAKE_WEB_DEPS, the prefix that scripts/web-deps builds from Debian's source packages.
# The header-only libraries are Debian's own headers, seen through a staging folder of links so
# that /usr/include (the desktop's C library and all) never reaches emcc.
set(RUNEWAKE_WEB_DEPS "" CACHE PATH "Prefix of the libraries built by scripts/web-deps")
if(NOT RUNEWAKE_WEB_DEPS OR NOT EXISTS "${RUNEWAKE_WEB_DEPS}/.complete")
  message(FATAL_ERROR "RUNEWAKE_WEB_DEPS must name the prefix scripts/web-deps printed (got '${RUNEWAKE_WEB_DEPS}')")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${RUNEWAKE_WEB_DEPS}")
# The benchmarks (scripts/web-bench) link Google Benchmark built for wasm into a prefix of its own.
set(RUNEWAKE_WEB_BENCHMARK "" CACHE PATH "Prefix of Google Benchmark built by scripts/web-bench")
if(RUNEWAKE_BENCH)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${RUNEWAKE_WEB_BENCHMARK}")
  find_package(benchmark CONFIG REQUIRED PATHS "${RUNEWAKE_WEB_BENCHMARK}" NO_DEFAULT_PATH)
endif()

set(staging "${CMAKE_BINARY_DIR}/staging/include")
file(MAKE_DIRECTORY "${staging}")
foreach(folder glm nlohmann fmt CLI)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: scripts/bootstrap installs its Debian package")
  endif()
  file(CREATE_LINK "/usr/include/${folder}" "${staging}/${folder}" SYMBOLIC)
endforeach()

function(runewake_header_library target)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${staging}"
                                             INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${staging}")
endfunction()
runewake_header_library(glm::glm)
runewake_header_library(nlohmann_json::nlohmann_json)
runewake_header_library(CLI11::CLI11)
runewake_header_library(fmt::fmt)
set_property(TARGET fmt::fmt PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)

find_package(SDL2 CONFIG REQUIRED PATHS "${RUNEWAKE_WEB_DEPS}" NO_DEFAULT_PATH)
find_package(box2d CONFIG REQUIRED PATHS "${RUNEWAKE_WEB_DEPS}" NO_DEFAULT_PATH)

# SDL2's companions are named by their archives: their installed package files ask for
# libraries (libpng for SDL2_image) that the build above replaced by built-in code.
function(runewake_web_archive target archive)
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${RUNEWAKE_WEB_DEPS}/lib/${archive}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${RUNEWAKE_WEB_DEPS}/include/SDL2"
                                             INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
runewake_web_archive(runewake_freetype libfreetype.a)
runewake_web_archive(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2-static runewake_freetype)
runewake_web_archive(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2-static)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${RUNEWAKE_WEB_DEPS}/lib/libsqlite3.a"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${RUNEWAKE_WEB_DEPS}/include")

# The browser has its own text order and number symbols (Intl) and runs the game on one thread.
set(RUNEWAKE_LOCALE_LIBRARIES "")
set(RUNEWAKE_THREAD_LIBRARIES "")

# Sequence's awaiters hand over by symmetric transfer, which wasm does by tail calls; exceptions
# are wasm's own. Every current browser runs both.
add_compile_options(-mtail-call -fwasm-exceptions)
# LLVM 14 runs C++20 coroutines only through libc++ 13's std::experimental names (see
# platform/core/Coroutine.hpp) and warns that this is going away: it is the only way here.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-mtail-call -fwasm-exceptions)
