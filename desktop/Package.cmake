# The Debian package: `cpack -G DEB` in the build folder makes
# korvane_VERSION_ARCH.deb of everything `cmake --install` installs, under
# /usr, with its run-time dependencies worked out from the programs by
# dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Korvane developers <dev@korvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turns a spiral sound picture back into sound")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Paragraphs of the extended description; CPack indents them as a control
# file holds them.
set(CPACK_PACKAGE_DESCRIPTION "Korvane reads a PNG picture in which a 20-second sound is drawn as a
spiral track of varying brightness around a dark disc centre, and writes
the sound as an 8-bit mono 22,050 Hz WAV file beside the picture, which
its window then plays.

korvane is the window; korvane-decode decodes many pictures from the
command line, and korvane-encode draws a WAV file as a spiral picture.")
include(CPack)
