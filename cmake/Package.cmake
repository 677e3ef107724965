# ./dev package: a Debian package made by CPack from the install rules. Library dependencies come
# from dpkg-shlibdeps, which reads what the program and its libraries link; only what no binary
# names is listed here (the interface font the text renderer opens by path).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME floatfall)
set(CPACK_PACKAGE_VENDOR "Floatfall developers")
set(CPACK_PACKAGE_CONTACT "${FLOATFALL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arena party game on floating platforms")
set(CPACK_PACKAGE_DESCRIPTION
    "You and a crowd of bots stand on floating platforms over the water while
blades spin, saws sweep, trains cross and platforms shake and sink. Steer,
jump, bump the others off the edge and stay out of the way of everything
sharp: the last one standing wins. Between matches, coins from your finishing
place buy and unlock characters in the shop.")
# Staged through DESTDIR, so the install sees its real prefix (the launcher entry names the program
# by it).
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The version is the one the last build stamped into the program (cmake/Version.cmake), read when
# cpack runs rather than when CMake configured.
configure_file(${CMAKE_CURRENT_LIST_DIR}/PackageVersion.cmake.in ${CMAKE_BINARY_DIR}/PackageVersion.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/PackageVersion.cmake)
include(CPack)
