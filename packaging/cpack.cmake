# `cpack -G DEB` in the build folder: bubblecomb_VERSION_ARCH.deb from the install rules
# (packaging/install.cmake), with its library dependencies worked out by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME bubblecomb)
set(CPACK_PACKAGE_VENDOR "The Bubblecomb developers")
set(CPACK_PACKAGE_CONTACT "The Bubblecomb developers <dev@bubblecomb.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bubble shooter with puzzle levels, survival and a level editor")
set(CPACK_PACKAGE_DESCRIPTION "A launcher at the bottom fires coloured bubbles at a honeycomb grid hanging
from the top wall. Shots bounce off the side walls; three or more bubbles of
a colour burst, and whatever no longer hangs from the top falls with them.
.
Puzzle mode has numbered levels that unlock one after another; survival mode
pushes new rows in from the top and keeps the best score. A level editor lays
out, tests and saves levels of your own. Every colour also carries its own
symbol, so the game plays well for colour-blind players. It plays with touch,
the mouse, the keyboard or a gamepad.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The lettering: the installed game uses the system's DejaVu fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/deb-games-link.cmake)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BC_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
