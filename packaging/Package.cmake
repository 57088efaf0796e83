# The Debian package, made by CPack from what `cmake --install` puts under /usr:
#   cmake --build build/default --target package   (or scripts/package)
# gives build/default/velorin_<version>_<arch>.deb. Included from the top
# level, where CPack writes its configuration.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velorin)
set(CPACK_PACKAGE_VENDOR "The Velorin developers")
set(VELORIN_PACKAGE_MAINTAINER "Velorin maintainers <maintainers@velorin.app>" CACHE STRING
  "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${VELORIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn the touchpad into a panel of shortcuts")
# CPack puts the summary first and indents the rest as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velorin binds taps on the touchpad to shortcuts. Taps with one to five
fingers (single, double, triple), holds and one-finger corner taps each run
an action: a key combination, a menu command of the front app, a window
placement, a media key, a system command, an app, a link or a file.
Shortcuts work everywhere or only in chosen apps, and come from the user's
own list and from built-in packs. It is a tray app with one settings window.

The user of the active session gets access to the touchpads, the built-in
keyboards and uinput through systemd-logind, with no group to join.")

# The files go to their places under /usr as a package install puts them:
# DESTDIR staging, so that the desktop entry names /usr/bin/velorin.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program and its touchpad library link, as dpkg-shlibdeps
# finds them; then what is loaded by other means: Qt's SVG plugins (the app's
# icon) and the symbol font, read from its installed path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, fonts-material-design-icons-iconfont")
# Links, files and the screen saver open through xdg-utils.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

# Our own maintainer scripts. With both present CPack makes none of its own
# (it would for the library under /usr/lib, to run ldconfig, which a private
# library loaded by path does not need).
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_LIST_DIR}/debian/postinst
  ${CMAKE_CURRENT_LIST_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
