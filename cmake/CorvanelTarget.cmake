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
