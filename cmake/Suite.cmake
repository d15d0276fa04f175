# Helpers shared by every folder of the suite.
#
# suite_library(NAME DIR [DEPS ...]): a static library of every .cpp in DIR,
# with the repository root as its include root, so that headers are named
# by their folder ("framework2d/gfx/sprite.h").
function(suite_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  suite_unity(${name})
endfunction()

# suite_unity(TARGET): with SUITE_UNITY set (a test run's builds), TARGET's
# files compile that many to a unit, their headers parsed once. Names at
# file scope, anonymous namespaces included, must then differ between the
# files of one library or test program.
function(suite_unity target)
  if(SUITE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SUITE_UNITY})
  endif()
endfunction()

# The asset generators draw on Qt's offscreen platform, which wants a
# private runtime folder: they get one in the build tree, so that a build in
# a session without one (a container, a CI job, a login without a desktop)
# does not print Qt's warning once for each generator.
set(SUITE_GENERATOR_RUNTIME_DIR ${PROJECT_BINARY_DIR}/runtime)
file(MAKE_DIRECTORY ${SUITE_GENERATOR_RUNTIME_DIR})
file(CHMOD ${SUITE_GENERATOR_RUNTIME_DIR} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(SUITE_GENERATOR_ENV QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${SUITE_GENERATOR_RUNTIME_DIR})

set(SUITE_TEST_PATHS_HEADER ${PROJECT_BINARY_DIR}/suite_test_paths.h)
file(CONFIGURE OUTPUT ${SUITE_TEST_PATHS_HEADER} CONTENT
  "#pragma once\n#define SUITE_SOURCE_DIR \"@PROJECT_SOURCE_DIR@\"\n#define SUITE_BUILD_DIR \"@PROJECT_BINARY_DIR@\"\n" @ONLY)

# suite_knows_tree(TARGET): TARGET's sources see SUITE_SOURCE_DIR and
# SUITE_BUILD_DIR, the source and build trees, as string macros. From a
# header rather than -D flags: a compiler cache may rewrite absolute paths on
# the command line (and __FILE__), never a header's text.
function(suite_knows_tree target)
  target_compile_options(${target} PRIVATE -include ${SUITE_TEST_PATHS_HEADER})
endfunction()

# suite_test_own_flags(TARGET): the compile options of the test programs'
# own files (and of the header they share, which must match them). The
# fuzzers' coverage instrumentation stays in the libraries, which the fuzz
# targets link: the test programs' own code would only compile and run the
# slower for it.
function(suite_test_own_flags target)
  if(SUITE_TEST_COMPILE_OPTIONS)
    target_compile_options(${target} PRIVATE ${SUITE_TEST_COMPILE_OPTIONS})
  endif()
  if(SUITE_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
endfunction()

# suite_test_pch(TARGET): with SUITE_TEST_PCH, TARGET compiles on the one
# precompiled header of GoogleTest and the standard library that every test
# program shares. A shared header needs the same flags everywhere, so each
# test program then links the toolkit modules any of them uses (their
# definitions and position-independent code come with them).
function(suite_test_pch target)
  if(NOT SUITE_TEST_PCH)
    return()
  endif()
  set(uniform Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::OpenGL GTest::gtest GTest::gmock)
  if(NOT TARGET suite_test_pch)
    add_executable(suite_test_pch ${PROJECT_SOURCE_DIR}/platform/testing/pch_anchor.cpp)
    target_link_libraries(suite_test_pch PRIVATE ${uniform})
    target_include_directories(suite_test_pch PRIVATE ${PROJECT_SOURCE_DIR})
    suite_knows_tree(suite_test_pch)
    suite_test_own_flags(suite_test_pch)
    target_precompile_headers(suite_test_pch PRIVATE
      <gtest/gtest.h> <gmock/gmock.h>
      <algorithm> <array> <cstdint> <cstring> <filesystem> <functional> <map> <memory> <optional>
      <set> <string> <string_view> <utility> <vector>)
  endif()
  target_link_libraries(${target} PRIVATE ${uniform})
  target_precompile_headers(${target} REUSE_FROM suite_test_pch)
endfunction()

# suite_tests(NAME DIR LABEL [DEPS ...]): one test program of every .cpp in
# DIR, each test registered with CTest under LABEL (unit, integration, gl,
# display).
function(suite_tests name dir label)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock suite_test_main)
  suite_test_pch(${name})
  # A test run's build: the test programs' own files compile a few to a
  # unit, and may compile unoptimised, since the code under test is in the
  # libraries, which keep the build's optimisation.
  suite_unity(${name})
  suite_test_own_flags(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Where the tests find the sources and the built programs and assets.
  suite_knows_tree(${name})
  if(label STREQUAL "unit")
    # The sanitizer build makes only the unit tests.
    if(NOT TARGET unit_tests)
      add_custom_target(unit_tests)
    endif()
    add_dependencies(unit_tests ${name})
  elseif(label STREQUAL "integration")
    # ...and the integration tests of one top folder at a time
    # (integration_tests_poker, integration_tests_launcher, ...).
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" folder "${folder}")
    if(NOT TARGET integration_tests_${folder})
      add_custom_target(integration_tests_${folder})
    endif()
    add_dependencies(integration_tests_${folder} ${name})
  endif()
  # One CTest test per GoogleTest suite, listed once the program is linked;
  # the environment of headless runs is set by suite_test_main.
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    BYPRODUCTS ${tests_file}
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${name}> -D TEST_LABEL=${label}
            -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} -D CTEST_FILE=${tests_file}
            -P ${PROJECT_SOURCE_DIR}/cmake/SuiteDiscover.cmake
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${tests_file}\")\n  include(\"${tests_file}\")\nelse()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# suite_area(PREFIX DIR [DEPS ...]): the library PREFIX_<area> of DIR and, when
# DIR/tests holds sources, its unit tests; DIR/tests/integration holds the
# integration tests. An area without sources yet is an empty interface target,
# so that other areas can name it before it exists.
function(suite_area target dir)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    suite_library(${target} ${dir} DEPS ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  suite_tests(${target}_tests ${dir}/tests unit DEPS ${target} ${ARG_TEST_DEPS})
  suite_tests(${target}_itests ${dir}/tests/integration integration DEPS ${target} ${ARG_TEST_DEPS})
endfunction()

# suite_program_assets(PROGRAM): mkassets writes the placeholder set of the
# 2D program PROGRAM into games/PROGRAM of the build tree, as part of the
# `assets` target (which the whole build makes).
function(suite_program_assets program)
  set(stamp ${CMAKE_BINARY_DIR}/games/${program}/mkassets.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E env ${SUITE_GENERATOR_ENV} $<TARGET_FILE:mkassets> ${program} ${CMAKE_BINARY_DIR}/games/${program}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS mkassets
    COMMENT "Generating the placeholder assets of games/${program}"
    VERBATIM)
  add_custom_target(assets_${program} DEPENDS ${stamp})
  add_dependencies(assets assets_${program})
endfunction()
