# Every dependency is a Debian package; scripts/bootstrap installs them.
set(RUNEWAKE_FMT fmt::fmt)
set(RUNEWAKE_STATIC_PROGRAM_OPTIONS "")
if(EMSCRIPTEN)
  include(cmake/WebDependencies.cmake)
  return()
endif()
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
# The C and C++ libraries go into the programs themselves, from the archives Debian's -dev
# packages ship: a start then maps, relocates and looks symbols up in 3 shared objects instead
# of 16 (the loader was a sixth of a headless start). Sanitized builds keep the shared ones, as
# the sanitizers' runtime expects to stand in for parts of the C++ library.
if(RUNEWAKE_SANITIZE)
  set(static_default OFF)
else()
  set(static_default ON)
endif()
option(RUNEWAKE_STATIC_LIBRARIES "Link SQLite, ICU, FreeType, libpng, zlib, fmt and the C++ library statically"
       ${static_default})
if(RUNEWAKE_STATIC_LIBRARIES)
  # target|archive|what it needs (comma-separated). The targets bear the names the find modules
  # give theirs, and those modules leave a target that already exists alone.
  set(static_archives
      "ZLIB::ZLIB|z|"
      "runewake_brotlicommon|brotlicommon|"
      "runewake_brotlidec|brotlidec|runewake_brotlicommon"
      "PNG::PNG|png16|ZLIB::ZLIB,m"
      "Freetype::Freetype|freetype|PNG::PNG,ZLIB::ZLIB,runewake_brotlidec,m"
      "SQLite::SQLite3|sqlite3|m,dl,Threads::Threads"
      "ICU::data|icudata|"
      "ICU::uc|icuuc|ICU::data,dl,m,Threads::Threads"
      "ICU::i18n|icui18n|ICU::uc,m")
  set(static_missing "")
  foreach(entry IN LISTS static_archives)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 1 name)
    find_library(RUNEWAKE_ARCHIVE_${name} NAMES lib${name}.a)
    if(NOT RUNEWAKE_ARCHIVE_${name})
      list(APPEND static_missing lib${name}.a)
    endif()
  endforeach()
  if(static_missing)
    message(STATUS "Shared C libraries: no ${static_missing} (scripts/bootstrap installs the -dev packages)")
    set(RUNEWAKE_STATIC_LIBRARIES OFF)
  endif()
endif()
if(RUNEWAKE_STATIC_LIBRARIES)
  message(STATUS "SQLite, ICU, FreeType, libpng, zlib, fmt, libstdc++: static")
  find_path(RUNEWAKE_FREETYPE_INCLUDE ft2build.h PATH_SUFFIXES freetype2 REQUIRED)
  foreach(entry IN LISTS static_archives)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 target)
    list(GET fields 1 name)
    list(GET fields 2 dependencies)
    string(REPLACE "," ";" dependencies "${dependencies}")
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${RUNEWAKE_ARCHIVE_${name}}"
                                               INTERFACE_LINK_LIBRARIES "${dependencies}")
  endforeach()
  set_target_properties(Freetype::Freetype PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${RUNEWAKE_FREETYPE_INCLUDE}")
  # fmt as the browser build has it: compiled into each user, so no libfmt.so to load.
  set(RUNEWAKE_FMT fmt::fmt-header-only)
  # The programs take the C++ library and its unwinder in as well. The benchmarks stay with
  # the shared ones that Debian's Google Benchmark is built against.
  set(RUNEWAKE_STATIC_PROGRAM_OPTIONS -static-libstdc++ -static-libgcc)
endif()
find_package(SQLite3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS i18n uc)
set(RUNEWAKE_LOCALE_LIBRARIES ICU::i18n ICU::uc)
set(RUNEWAKE_THREAD_LIBRARIES Threads::Threads)
find_package(CLI11 REQUIRED)
# SDL2 and its companions: the static build scripts/native-deps made from Debian's sources when
# there is a complete one (a start then loads no window system or sound server it does not use),
# else Debian's shared libraries. Searched afresh at every configure, so a build made or removed
# since is seen.
set(native_cache "$ENV{RUNEWAKE_NATIVE_CACHE}")
if(NOT native_cache)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(native_cache "$ENV{XDG_CACHE_HOME}/runewake/native")
  else()
    set(native_cache "$ENV{HOME}/.cache/runewake/native")
  endif()
endif()
# The prefix a pointer file of the cache names, when its build finished; else empty.
function(runewake_finished_prefix pointer out)
  set(prefix "")
  if(EXISTS "${native_cache}/${pointer}")
    file(STRINGS "${native_cache}/${pointer}" prefix LIMIT_COUNT 1)
    if(NOT EXISTS "${prefix}/.complete")
      set(prefix "")
    endif()
  endif()
  set(${out} "${prefix}" PARENT_SCOPE)
endfunction()
runewake_finished_prefix(current native_prefix)
foreach(package SDL2 SDL2_ttf SDL2_image box2d)
  unset(${package}_DIR CACHE)
endforeach()
if(native_prefix)
  message(STATUS "SDL2, SDL2_ttf, SDL2_image: static, from ${native_prefix}")
  find_package(SDL2 CONFIG REQUIRED PATHS "${native_prefix}" NO_DEFAULT_PATH)
  find_package(SDL2_ttf CONFIG REQUIRED PATHS "${native_prefix}" NO_DEFAULT_PATH)
  find_package(SDL2_image CONFIG REQUIRED PATHS "${native_prefix}" NO_DEFAULT_PATH)
  # The game names the libraries as Debian's packages do; SDL2's own file makes SDL2::SDL2.
  foreach(package SDL2_ttf SDL2_image)
    if(NOT TARGET ${package}::${package})
      add_library(runewake_${package} INTERFACE)
      target_link_libraries(runewake_${package} INTERFACE ${package}::${package}-static SDL2::SDL2-static)
      add_library(${package}::${package} ALIAS runewake_${package})
    endif()
  endforeach()
else()
  message(STATUS "SDL2, SDL2_ttf, SDL2_image: Debian's shared libraries (scripts/native-deps builds the static ones)")
  find_package(SDL2 REQUIRED)
  find_package(SDL2_ttf REQUIRED)
  find_package(SDL2_image REQUIRED)
endif()
# Box2D likewise: the static build scripts/native-box2d made, compiled for the game with its
# changes (scripts/box2d), else Debian's shared library, which steps the same worlds to the same
# results, more slowly. The debug builds link the static build's debug configuration, which keeps
# Box2D's assertions. The build taken is the one with this checkout's changes: its pointer file
# is named by them as scripts/native-box2d names it, so checkouts with other changes sharing the
# cache never take each other's.
file(GLOB box2d_changes CONFIGURE_DEPENDS LIST_DIRECTORIES false "${PROJECT_SOURCE_DIR}/scripts/box2d/*")
list(SORT box2d_changes)
set(box2d_sums "")
foreach(file "${PROJECT_SOURCE_DIR}/scripts/native-box2d" ${box2d_changes})
  file(SHA1 "${file}" sum)
  string(APPEND box2d_sums "${sum}\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
endforeach()
string(SHA1 box2d_changes_key "${box2d_sums}")
string(SUBSTRING "${box2d_changes_key}" 0 10 box2d_changes_key)
runewake_finished_prefix(current-box2d-${box2d_changes_key} box2d_prefix)
if(box2d_prefix)
  message(STATUS "Box2D: static, from ${box2d_prefix}")
  find_package(box2d CONFIG REQUIRED PATHS "${box2d_prefix}" NO_DEFAULT_PATH)
  # Optimised builds of other kinds take the release configuration as well.
  set_target_properties(box2d::box2d PROPERTIES MAP_IMPORTED_CONFIG_RELWITHDEBINFO "Release;Debug"
                                                MAP_IMPORTED_CONFIG_MINSIZEREL "Release;Debug")
else()
  message(STATUS "Box2D: Debian's shared library (scripts/native-box2d builds the static one)")
  find_package(box2d REQUIRED)
endif()
if(RUNEWAKE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(RUNEWAKE_BENCH)
  find_package(benchmark REQUIRED)
endif()
