# Each layer publishes its own folder as an include root of its own (build/layers/<folder>), so
# "core/TextFile.h" is found only by the core and the layers that link it: an include against
# the layers fails to compile instead of waiting for a review.
function(fudemoko_publish_folder target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# Publishes single headers of `folder` under an include root named `root_name`, for a layer that
# shares only a few of its headers downwards (the platform's pure interfaces).
function(fudemoko_publish_headers target root_name folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${root_name})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header ${ARGN})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder}/${header} ${root}/${folder}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} INTERFACE ${root})
endfunction()
