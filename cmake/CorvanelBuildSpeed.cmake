# Build settings that keep a cold build short on a small machine. Included before any target is
# made, so that every target gets them.

# Unity builds: each target's sources are compiled in batches, one translation unit a batch, so
# the Qt headers are parsed once a batch rather than once a file. Batches of 16 took a quarter
# less compile time than batches of 8, and larger ones little less again. -DCMAKE_UNITY_BUILD=OFF
# compiles file by file (handy to check that a file includes what it uses).
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
endif()
if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()

# Debug information costs compile and link time and is read only when someone debugs: none by
# default, line tables in sanitizer builds (their reports name the file and line of each frame),
# all of it in a Debug build.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(corvanel_default_debug_info full)
elseif(CORVANEL_SANITIZE)
  set(corvanel_default_debug_info lines)
else()
  set(corvanel_default_debug_info none)
endif()
set(CORVANEL_DEBUG_INFO "${corvanel_default_debug_info}" CACHE STRING
    "Debug information: none, lines or full")
set_property(CACHE CORVANEL_DEBUG_INFO PROPERTY STRINGS none lines full)
# These come after the build type's flags on the command line, so they decide the level.
if(CORVANEL_DEBUG_INFO STREQUAL "none")
  add_compile_options(-g0)
elseif(CORVANEL_DEBUG_INFO STREQUAL "lines")
  add_compile_options(-g1)
elseif(CORVANEL_DEBUG_INFO STREQUAL "full")
  add_compile_options(-g)
else()
  message(FATAL_ERROR "CORVANEL_DEBUG_INFO is none, lines or full, not '${CORVANEL_DEBUG_INFO}'")
endif()

# A faster linker when the machine has one: mold, else lld, else the compiler's own.
include(CheckLinkerFlag)
foreach(linker mold lld)
  check_linker_flag(CXX "-fuse-ld=${linker}" CORVANEL_HAS_LINKER_${linker})
  if(CORVANEL_HAS_LINKER_${linker})
    add_link_options("-fuse-ld=${linker}")
    break()
  endif()
endforeach()
