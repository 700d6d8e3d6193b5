# `cpack -G DEB` in the build folder: a Debian package of what `cmake --install` puts in place,
# installed under /usr. The libraries it needs are found by dpkg-shlibdeps (Qt's X11 platform
# plugin comes with its Gui library); Tahoma and the Wayland plugin are recommended.
set(CPACK_PACKAGE_NAME zelmora)
set(CPACK_PACKAGE_VENDOR Tessik)
set(CPACK_PACKAGE_CONTACT "Tessik <zelmora@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Personal fitness log of workouts, meals and body measurements")
set(CPACK_PACKAGE_DESCRIPTION
    "Zelmora keeps strength and aerobic workouts, a food and body log, a today page, a\n"
    "calendar and graphs, for several users on one install, with backup and restore.\n"
    "zelmora-cli runs backups, restores and checks from the command line.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://zelmora.example.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Without the debugging information the package is a fraction of the size, and quick to build.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, qt6-wayland")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
