# Installation: the platform and framework as a CMake package for other games
# (find_package(BastionEngine CONFIG), targets Bastion::platform and
# Bastion::engine, headers under include/bastion/), and the game itself with
# its content, a desktop entry and an icon; cpack turns the lot into a
# Debian package.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(BASTION_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/BastionEngine)

# The layers are exported as plain archives; the package's config wraps them
# into Bastion::platform and Bastion::engine, which link them whole (their
# components register from static initialisers).
set_target_properties(bastion_platform PROPERTIES EXPORT_NAME platform_archive)
set_target_properties(bastion_engine PROPERTIES EXPORT_NAME engine_archive)
set_target_properties(bastion_proto_messages PROPERTIES EXPORT_NAME proto_archive)
set_target_properties(bastion_options PROPERTIES EXPORT_NAME options)
set_target_properties(bastion_proto PROPERTIES EXPORT_NAME proto)
install(TARGETS bastion_options bastion_platform bastion_proto_messages bastion_proto bastion_engine
  EXPORT BastionEngineTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT engine)
# The packer, for games that ship their content as bundle archives (Bastion::qv-pack).
set_target_properties(qv-pack PROPERTIES EXPORT_NAME qv-pack)
install(TARGETS qv-pack EXPORT BastionEngineTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT engine)
install(EXPORT BastionEngineTargets NAMESPACE Bastion:: DESTINATION ${BASTION_CMAKE_DIR} COMPONENT engine)

foreach(layer platform framework)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${layer}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/bastion/${layer}
    COMPONENT engine FILES_MATCHING PATTERN "*.h" PATTERN "*.inl")
endforeach()
install(DIRECTORY ${PROJECT_BINARY_DIR}/proto/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/bastion/proto
  COMPONENT engine FILES_MATCHING PATTERN "*.pb.h" PATTERN "CMakeFiles" EXCLUDE)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/BastionEngineConfig.cmake.in
  ${PROJECT_BINARY_DIR}/BastionEngineConfig.cmake INSTALL_DESTINATION ${BASTION_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/BastionEngineConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/BastionEngineConfig.cmake ${PROJECT_BINARY_DIR}/BastionEngineConfigVersion.cmake
  DESTINATION ${BASTION_CMAKE_DIR} COMPONENT engine)

# The game: the program, its content (the packaged bundles included, once the
# build has written them), a desktop entry and an icon.
install(TARGETS bastion RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/bastion/assets COMPONENT game)
install(DIRECTORY ${PROJECT_BINARY_DIR}/app/bastion/packaged/ DESTINATION ${CMAKE_INSTALL_DATADIR}/bastion/assets/packaged
  COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/bastion.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/bastion.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)

set(CPACK_PACKAGE_NAME bastion)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Bastion developers <maintainers@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Squad-defence game for touch screens, with its framework")
set(CPACK_GENERATOR DEB)
# The Debian package is the game's; the framework package is for cmake --install.
set(CPACK_COMPONENTS_ALL game)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface text is drawn with DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)

# API reference pages (optional: without Doxygen there is no docs target).
find_package(Doxygen QUIET)
if(DOXYGEN_FOUND)
  configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${PROJECT_BINARY_DIR}/Doxyfile @ONLY)
  add_custom_target(docs COMMAND Doxygen::doxygen ${PROJECT_BINARY_DIR}/Doxyfile
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} COMMENT "API reference in ${PROJECT_BINARY_DIR}/docs/html" VERBATIM)
endif()
