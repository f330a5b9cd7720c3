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
target_include_directories(bastion_options INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:include/bastion>)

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
  add_dependencies(${name} bastion_layer_check)
  target_link_libraries(${name} PUBLIC bastion_options)
  # A layer is linked whole wherever it is linked (see bastion_link_layers), so
  # its dependence on a lower layer must say so too.
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^bastion_(platform|engine|game)$")
      # Installed, the layers are Bastion::<layer>_archive (cmake/Install.cmake).
      string(REGEX REPLACE "^bastion_(.*)$" "Bastion::\\1_archive" installed ${dep})
      target_link_libraries(${name} PUBLIC "$<BUILD_INTERFACE:$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>>"
        "$<INSTALL_INTERFACE:$<LINK_LIBRARY:WHOLE_ARCHIVE,${installed}>>")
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

# The layer rule fails the build before anything compiles (CheckLayers.cmake).
file(GLOB_RECURSE bastion_layered_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/platform/*.h ${PROJECT_SOURCE_DIR}/platform/*.inl ${PROJECT_SOURCE_DIR}/platform/*.cpp
  ${PROJECT_SOURCE_DIR}/framework/*.h ${PROJECT_SOURCE_DIR}/framework/*.cpp
  ${PROJECT_SOURCE_DIR}/game/*.h ${PROJECT_SOURCE_DIR}/game/*.cpp
  ${PROJECT_SOURCE_DIR}/tests/platform/*.cpp ${PROJECT_SOURCE_DIR}/tests/framework/*.cpp
  ${PROJECT_SOURCE_DIR}/examples/*.h ${PROJECT_SOURCE_DIR}/examples/*.cpp)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/layers.stamp
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${PROJECT_BINARY_DIR}/layers.stamp
    -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
  DEPENDS ${bastion_layered_sources} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
  COMMENT "Checking the layer rule")
add_custom_target(bastion_layer_check DEPENDS ${PROJECT_BINARY_DIR}/layers.stamp)
