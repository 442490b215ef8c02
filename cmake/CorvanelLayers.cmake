# The layers of the program: one static library per folder of src/, named corvanel_<folder>.
#
#   corvanel_layer(<folder> [USES <lower folder>...] [LIBRARIES <other library>...]
#                  [PRIVATE_LIBRARIES <other library>...])
#
# A layer may use only layers added before it, so the order of the calls is the order of the
# layers and no cycle can form; naming a layer that is not there yet stops the configure step.
#
# Headers are included as "<folder>/Name.h". Each library exposes an include root of its own that
# holds its folder alone (a link to src/<folder>), and sees the roots of the layers it uses. A
# header of a layer it does not use is therefore not found: an include against the layering fails
# to compile instead of building quietly.
#
# Other libraries are fenced the same way: LIBRARIES are seen by the layers above (their headers
# appear in this layer's own), PRIVATE_LIBRARIES by this layer alone (it wraps them behind headers
# of its own). Above it they are only linked, so an include of their headers there fails too.
#
# A library whose headers lie where every compiler looks (/usr/include) cannot be fenced by the
# include path alone: it is declared with corvanel_fence, and a layer that does not link it finds,
# first on its include path, a stand-in for each of its headers that stops the build.
function(corvanel_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;LIBRARIES;PRIVATE_LIBRARIES")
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
  # The libraries this layer sees: its own and those the layers it uses show to the layers above.
  set(seen ${arg_LIBRARIES} ${arg_PRIVATE_LIBRARIES})
  foreach(used ${arg_USES})
    get_target_property(shown corvanel_${used} CORVANEL_PUBLIC_LIBRARIES)
    list(APPEND seen ${shown})
  endforeach()
  list(REMOVE_DUPLICATES seen)

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp"
                                              "${CMAKE_SOURCE_DIR}/src/${folder}/*.h")
  add_library(${target} STATIC ${sources})
  set(root "${CMAKE_BINARY_DIR}/layers/${folder}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${root}")
  get_property(fenced GLOBAL PROPERTY CORVANEL_FENCED_LIBRARIES)
  foreach(library ${fenced})
    if(NOT library IN_LIST seen)
      string(MAKE_C_IDENTIFIER "${library}" key)
      target_include_directories(${target} BEFORE PRIVATE "${CMAKE_BINARY_DIR}/fences/${key}")
    endif()
  endforeach()
  list(TRANSFORM arg_USES PREPEND corvanel_)
  target_link_libraries(${target} PUBLIC ${arg_USES} ${arg_LIBRARIES} PRIVATE ${arg_PRIVATE_LIBRARIES})
  # Every layer below this one, for the tests of this folder.
  set_property(TARGET ${target} PROPERTY CORVANEL_LAYERS "${layers}")
  list(REMOVE_ITEM seen ${arg_PRIVATE_LIBRARIES})
  set_property(TARGET ${target} PROPERTY CORVANEL_PUBLIC_LIBRARIES "${seen}")
  corvanel_strict_warnings(${target})
endfunction()

# Fences a library off from the layers that do not link it (see above).
#
#   corvanel_fence(<library> FIND <one of its headers> [HINTS <folder>...] HEADERS <pattern>...)
#
# FIND locates the folder its headers are included from; HEADERS are the patterns, relative to
# that folder, of the headers to stand in for. Call it before the layers.
function(corvanel_fence library)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FIND" "HINTS;HEADERS")
  string(MAKE_C_IDENTIFIER "${library}" key)
  find_path(CORVANEL_FENCE_${key}_ROOT NAMES "${arg_FIND}" HINTS ${arg_HINTS} REQUIRED)
  set(root "${CORVANEL_FENCE_${key}_ROOT}")
  list(TRANSFORM arg_HEADERS PREPEND "${root}/")
  file(GLOB headers RELATIVE "${root}" ${arg_HEADERS})
  set(fence "${CMAKE_BINARY_DIR}/fences/${key}")
  foreach(header ${headers})
    file(CONFIGURE OUTPUT "${fence}/${header}" @ONLY CONTENT
         "#error \"<${header}> belongs to ${library}, which this layer does not link\"\n")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY CORVANEL_FENCED_LIBRARIES ${library})
endfunction()
