# The WebAssembly target's libraries: SDL2, Bullet and FreeType built by scripts/web-libs into
# THRUSTERCUP_WEB_LIBS (found through pkg-config there), the header-only ones copied beside them,
# OpenAL from emscripten. No pthreads: shared memory in a browser needs cross-origin isolation
# headers that ordinary hosts and ad networks do not send.
set(THRUSTERCUP_WEB_LIBS "${PROJECT_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH
  "Prefix of the libraries built for the web by scripts/web-libs")
if(NOT EXISTS "${THRUSTERCUP_WEB_LIBS}/.built")
  message(FATAL_ERROR "No web libraries in ${THRUSTERCUP_WEB_LIBS}: run scripts/web-libs (scripts/web does)")
endif()
# The cross compiler's searches stay inside emscripten's system root and this prefix.
list(APPEND CMAKE_FIND_ROOT_PATH "${THRUSTERCUP_WEB_LIBS}")
list(APPEND CMAKE_PREFIX_PATH "${THRUSTERCUP_WEB_LIBS}")
set(ENV{PKG_CONFIG_LIBDIR} "${THRUSTERCUP_WEB_LIBS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${THRUSTERCUP_WEB_LIBS}/include")
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE "${THRUSTERCUP_WEB_LIBS}/include")
# Nothing runs on a second thread on the web; the modules that use one natively have a web source.
add_library(Threads::Threads INTERFACE IMPORTED)

# Exceptions are used (the content reader, JSON); emscripten turns them off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Our SDL2, not the one emscripten's system root describes (which asks for a download of its own).
find_package(SDL2 REQUIRED CONFIG PATHS "${THRUSTERCUP_WEB_LIBS}/lib/cmake/SDL2" NO_DEFAULT_PATH)

# C++20's <coroutine> under its pre-standard name in emscripten's library (see the header).
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/cmake/web-compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Two warnings of clang 14 that GCC, the native compiler, does not share: typeid(*pointer)
# "evaluates its operand" (asking a component's dynamic type is exactly what is meant), and a
# coroutine that starts its own next run "recurses for ever" (it returns at its first co_await).
# GCC's own -Winfinite-recursion still guards the native build. Set after each target's -Wall
# (thrustercup_target_options), which would turn them on again.
set(THRUSTERCUP_WEB_WARNING_OPTIONS -Wno-potentially-evaluated-expression -Wno-infinite-recursion)
