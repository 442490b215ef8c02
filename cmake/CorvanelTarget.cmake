# Settings every target of ours gets.
function(corvanel_strict_warnings target)
  # Warnings are errors in our own code; third-party headers come in as system includes.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # With Ninja, CMake 3.25 reruns moc only for the files it saw at the last moc run: a header
  # added since (picked up by the globs' reconfigure) would never be moc'ed. Naming the sources
  # as inputs of the moc step makes a new file rerun it.
  get_target_property(sources ${target} SOURCES)
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${sources})
endfunction()

# Gives the target a precompiled header: a header of cmake/ naming what nearly every file of its
# kind includes (corvanel_pch.h for the application's code, corvanel_test_pch.h for the tests,
# corvanel_bench_pch.h for the benchmarks). The first target to ask for a header compiles it;
# every later one reuses that, so a header is compiled once a build, however many targets use
# it. GCC uses a precompiled header only with the flags it was made with and says so otherwise
# (-Winvalid-pch, which CMake adds): with -Werror a target that cannot share it fails to build.
# Targets whose definitions differ name a variant: each variant of a header is compiled once,
# with the flags of its first target (the platform layer has its private libraries' definitions,
# the widget layers Qt Widgets').
#
#   corvanel_precompiled_header(<target> <header> [<variant>])
function(corvanel_precompiled_header target header)
  string(MAKE_C_IDENTIFIER "${header}${ARGN}" key)
  get_property(owner GLOBAL PROPERTY CORVANEL_PCH_OWNER_${key})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${header}")
    set_property(GLOBAL PROPERTY CORVANEL_PCH_OWNER_${key} ${target})
  endif()
  # The file in which AUTOMOC compiles the target's moc output is empty in most tests and
  # benchmarks: loading the (large) precompiled header would be nearly all of its cost.
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp"
                              TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
