# The web build's page: the executable as thrustercup.js and .wasm, the content and the fonts packed
# into thrustercup.data, and index.html, all in THRUSTERCUP_WEB_PAGE_DIR (scripts/web serves it).
set(THRUSTERCUP_WEB_PAGE_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "Folder the web page is written to")
# fonts-dejavu-core's files; the web build packs them instead of asking fontconfig.
set(THRUSTERCUP_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf")

function(thrustercup_web_page target)
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS "${THRUSTERCUP_WEB_FONTS}/${font}")
      message(FATAL_ERROR "${THRUSTERCUP_WEB_FONTS}/${font} is missing (scripts/setup installs fonts-dejavu-core)")
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${THRUSTERCUP_WEB_PAGE_DIR}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sUSE_SDL=0
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${THRUSTERCUP_WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${THRUSTERCUP_WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/app/web/TraceDevice.js")
  # The page links again when a packed file or a script changes.
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${packed} "${PROJECT_SOURCE_DIR}/app/web/TraceDevice.js")
  configure_file("${PROJECT_SOURCE_DIR}/app/web/index.html" "${THRUSTERCUP_WEB_PAGE_DIR}/index.html" COPYONLY)
endfunction()
