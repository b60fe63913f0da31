# The browser build's program and site: runewake.js/.wasm with the packed data (runewake.data),
# and beside them the page, the web app manifest with its icons and the service worker, as plain
# static files in RUNEWAKE_WEB_SITE that any static host serves as they are.
set(RUNEWAKE_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the browser build's static files go to")
set(site_sources "${PROJECT_SOURCE_DIR}/src/platform/web/site")
set(font "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
if(NOT EXISTS "${font}")
  message(FATAL_ERROR "${font} is missing: scripts/bootstrap installs fonts-dejavu-core")
endif()

# SDL's audio and event code call these library helpers from its inline JavaScript. Their names
# start with '$', which no shell passes through unharmed: emcc reads them from a file.
file(WRITE "${CMAKE_BINARY_DIR}/library-functions.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

set_target_properties(runewake PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${RUNEWAKE_WEB_SITE}" SUFFIX ".js")
target_link_options(runewake PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_runewake_command,_runewake_place,_malloc,_free"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json"
  "-sEXPORTED_RUNTIME_METHODS=FS,lengthBytesUTF8,stringToUTF8,UTF8ToString"
  "--pre-js=${site_sources}/pre.js"
  # The data folder is packed beside the program as it is in the tree; the font where the
  # desktop finds Debian's.
  "--preload-file=${PROJECT_SOURCE_DIR}/data@/assets"
  "--preload-file=${font}@${font}")
set_property(TARGET runewake APPEND PROPERTY LINK_DEPENDS "${site_sources}/pre.js")
file(GLOB_RECURSE packed_data CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/data/*")
set_property(TARGET runewake APPEND PROPERTY LINK_DEPENDS ${packed_data})

file(GLOB site_files CONFIGURE_DEPENDS "${site_sources}/*")
find_program(NODE node REQUIRED)
add_custom_command(
  OUTPUT "${RUNEWAKE_WEB_SITE}/sw.js"
  COMMAND "${NODE}" "${site_sources}/make-site.mjs" "${site_sources}" "${PROJECT_SOURCE_DIR}/data/sprites"
          "${RUNEWAKE_WEB_SITE}"
  DEPENDS runewake ${site_files} "$<TARGET_FILE:runewake>"
  COMMENT "Writing the page, manifest, icons and service worker into ${RUNEWAKE_WEB_SITE}"
  VERBATIM)
add_custom_target(runewake_site ALL DEPENDS "${RUNEWAKE_WEB_SITE}/sw.js")
