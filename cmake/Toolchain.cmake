# Linker and debug information: the two settings that weigh most on the time
# of a whole build. Every test folder links its own large test programs, and
# at -O2 the debug information of the gtest and Qt templates is a good part of
# each object's compile time.

# lld links the test programs several times faster than the default linker;
# a machine without it keeps the compiler's default.
set(SUITE_LINKER "lld" CACHE STRING "Linker given to -fuse-ld= when the compiler accepts it; empty for the compiler's default")
if(SUITE_LINKER)
  include(CheckLinkerFlag)
  string(MAKE_C_IDENTIFIER "SUITE_LINKER_${SUITE_LINKER}_WORKS" linker_check)
  check_linker_flag(CXX "-fuse-ld=${SUITE_LINKER}" ${linker_check})
  if(${linker_check})
    add_link_options("-fuse-ld=${SUITE_LINKER}")
  endif()
endif()

# full: whatever the build type gives; lines: line tables only, which is all
# that sanitizer reports and crash stacks need; none: no debug information,
# for builds that are only run once, as in continuous integration.
set(SUITE_DEBUG_INFO "full" CACHE STRING "Debug information: full, lines or none")
set_property(CACHE SUITE_DEBUG_INFO PROPERTY STRINGS full lines none)
if(SUITE_DEBUG_INFO STREQUAL "lines")
  add_compile_options(-g1)
elseif(SUITE_DEBUG_INFO STREQUAL "none")
  add_compile_options(-g0)
elseif(NOT SUITE_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "SUITE_DEBUG_INFO must be full, lines or none, not '${SUITE_DEBUG_INFO}'")
endif()
