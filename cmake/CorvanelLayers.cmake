# The layers of the program: one static library per folder of src/, named corvanel_<folder>.
#
#   corvanel_layer(<folder> [USES <lower folder>...] [LIBRARIES <other library>...])
#
# A layer may use only layers added before it, so the order of the calls is the order of the
# layers and no cycle can form; naming a layer that is not there yet stops the configure step.
#
# Headers are included as "<folder>/Name.h". Each library exposes an include root of its own that
# holds its folder alone (a link to src/<folder>), and sees the roots of the layers it uses. A
# header of a layer it does not use is therefore not found: an include against the layering fails
# to compile instead of building quietly.
function(corvanel_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;LIBRARIES")
  set(target corvanel_${folder})
  set(layers "")
  foreach(used ${arg_USES})
    if(NOT TARGET corvanel_${used})
      message(FATAL_ERROR "src/${folder} may not use src/${used}: it is not a layer below it")
    endif()
    get_target_property(below corvanel_${used} CORVANEL_LAYERS)
    list(APPEND layers ${used} ${below})
  endforeach()
  list(REMOVE_DUPLICATES layers)

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp"
                                              "${CMAKE_SOURCE_DIR}/src/${folder}/*.h")
  add_library(${target} STATIC ${sources})
  set(root "${CMAKE_BINARY_DIR}/layers/${folder}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${root}")
  list(TRANSFORM arg_USES PREPEND corvanel_)
  target_link_libraries(${target} PUBLIC ${arg_USES} ${arg_LIBRARIES})
  # Every layer below this one, for the tests of this folder.
  set_property(TARGET ${target} PROPERTY CORVANEL_LAYERS "${layers}")
  corvanel_strict_warnings(${target})
endfunction()
