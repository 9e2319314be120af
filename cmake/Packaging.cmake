# The Debian package, written by "cpack -G DEB" in the build folder from what the build made:
# the VST3 and LV2 bundles where hosts look for them, the standalone app and the render tool as
# commands, a menu entry for the app, and the licence.

install(DIRECTORY "${VORTELIN_VST3_BUNDLE}" DESTINATION lib/vst3 USE_SOURCE_PERMISSIONS)
install(DIRECTORY "${VORTELIN_LV2_BUNDLE}" DESTINATION lib/lv2 USE_SOURCE_PERMISSIONS)
install(TARGETS Vortelin_Standalone vortelin-render RUNTIME DESTINATION bin)
install(FILES packaging/the-vortelin.desktop DESTINATION share/applications)
# The logo is wider than tall; the pixmaps folder takes icons of any shape and size.
install(FILES Resources/dunmarrow-logo.png DESTINATION share/pixmaps RENAME the-vortelin.png)
install(FILES LICENSE DESTINATION share/doc/the-vortelin RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME the-vortelin)
set(CPACK_PACKAGE_VENDOR "Dunmarrow Audio")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "The Vortelin: a layered audio effect (VST3, LV2 and standalone)")
set(CPACK_PACKAGE_DESCRIPTION "Stacks sound like a sandwich: a bread layer, a filling and a second bread, then toast (soft saturation), bite (dry/wet), output gain and a limiter. Sixteen recipes built in. As VST3 and LV2 plug-ins, a standalone app (vortelin) for ALSA and JACK, and a command-line renderer (vortelin-render).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Dunmarrow Audio <support@dunmarrow.audio>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://dunmarrow.audio")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# JUCE opens the X libraries when it first shows a window, out of sight of dpkg-shlibdeps, and
# JACK when it is there, so the app works without it; text needs a font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxcursor1, libxinerama1, libxrandr2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS jackd2)
include(CPack)
