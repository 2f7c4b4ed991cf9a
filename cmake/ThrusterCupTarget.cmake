# Common options for every target of the project: warnings, determinism, sanitizers.
function(thrustercup_target_options target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -ffp-contract=off
    ${THRUSTERCUP_WEB_WARNING_OPTIONS})
  if(THRUSTERCUP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12's optimiser reports impossible overlaps in std::string concatenation (-Wrestrict);
    # those stay warnings so an optimised build with warnings as errors still goes through.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-error=restrict)
    endif()
  endif()
endfunction()

# An engine module: engine/src/<module> sources, public headers under engine/include.
function(thrustercup_engine_module module)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(engine_${module} STATIC ${ARG_SOURCES})
  add_library(engine::${module} ALIAS engine_${module})
  target_include_directories(engine_${module}
    PUBLIC ${PROJECT_SOURCE_DIR}/engine/include
    PRIVATE ${PROJECT_SOURCE_DIR}/engine/src)
  target_link_libraries(engine_${module} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  thrustercup_target_options(engine_${module})
endfunction()

# A test suite: one executable per module, registered with ctest through gtest discovery.
function(thrustercup_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  thrustercup_target_options(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# A game subsystem: game/<name> sources, included as "<name>/File.h". USES names the game
# subsystems it builds on; it sees their headers (and those below them) and nothing else of the game:
# each subsystem's include root is a folder of the build holding only a link to its own folder, so
# an include of a subsystem above or beside it does not compile. tests/game_layers holds every
# include of game/ and tests/game/ to the same table.
function(thrustercup_game_subsystem name)
  cmake_parse_arguments(ARG "" "" "SOURCES;USES;DEPS" ${ARGN})
  add_library(game_${name} STATIC ${ARG_SOURCES})
  add_library(game::${name} ALIAS game_${name})
  set(root "${PROJECT_BINARY_DIR}/game-include/${name}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/game/${name}" "${root}/${name}" SYMBOLIC)
  target_include_directories(game_${name} PUBLIC "${root}")
  set(allowed ${ARG_USES})
  foreach(used ${ARG_USES})
    if(NOT TARGET game_${used})
      message(FATAL_ERROR "game subsystem ${name} uses ${used}, which is not defined before it")
    endif()
    target_link_libraries(game_${name} PUBLIC game::${used})
    get_property(below GLOBAL PROPERTY THRUSTERCUP_GAME_USES_${used})
    list(APPEND allowed ${below})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY THRUSTERCUP_GAME_USES_${name} "${allowed}")
  set_property(GLOBAL APPEND PROPERTY THRUSTERCUP_GAME_SUBSYSTEMS ${name})
  target_link_libraries(game_${name} PUBLIC ${ARG_DEPS})
  thrustercup_target_options(game_${name})
endfunction()

# The layer table the build check reads: one line per game subsystem, "name: what it may include".
function(thrustercup_write_game_layers file)
  get_property(subsystems GLOBAL PROPERTY THRUSTERCUP_GAME_SUBSYSTEMS)
  set(text "")
  foreach(name ${subsystems})
    get_property(allowed GLOBAL PROPERTY THRUSTERCUP_GAME_USES_${name})
    list(JOIN allowed " " joined)
    string(APPEND text "${name}: ${joined}\n")
  endforeach()
  file(WRITE "${file}" "${text}")
endfunction()
