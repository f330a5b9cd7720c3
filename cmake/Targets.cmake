# Compile options shared by every target of ours.
add_library(bastion_options INTERFACE)
target_compile_options(bastion_options INTERFACE -Wall -Wextra)
# Game logic must give the same floats in every build (replays compare state
# digests bit for bit across presets): no fused multiply-adds, whatever -march
# a build adds, and never -ffast-math.
target_compile_options(bastion_options INTERFACE -ffp-contract=off)
if(BASTION_WERROR)
  target_compile_options(bastion_options INTERFACE -Werror)
endif()
target_include_directories(bastion_options INTERFACE ${PROJECT_SOURCE_DIR})

# bastion_layer(NAME DIR DEPS...): a static library of every source under DIR.
# Components register themselves from static initialisers, so consumers link
# layers whole (see bastion_link_layers).
function(bastion_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    set(sources ${PROJECT_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC bastion_options)
  # A layer is linked whole wherever it is linked (see bastion_link_layers), so
  # its dependence on a lower layer must say so too.
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^bastion_(platform|engine|game)$")
      target_link_libraries(${name} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
endfunction()

# Links layers as whole archives so that their registrations are kept.
function(bastion_link_layers target)
  foreach(layer IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  endforeach()
endfunction()
