# The Debian package, made from the install rules by CPack (scripts/package). Its library dependencies are
# computed by dpkg-shlibdeps; the libraries the game opens only when a feature first needs them (libcurl,
# libnotify, FFmpeg) are recommended, since the game plays on without them.
set(ZORVEX_MAINTAINER "The Zorvex developers <maintainers@zorvex.org>" CACHE STRING
    "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvex)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${ZORVEX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle-battle game: lead the hero's army and outnumber every enemy")
set(CPACK_PACKAGE_DESCRIPTION
    "Zorvex is a single-player puzzle-battle game. A hero who carries an army
number walks a map of route points and roads; every enemy he meets must be
strictly weaker than his army. Board levels have the player drag through a
grid of army buttons before the boss fight, and chase levels a rope tied to
a pillar. Lives refill on a timer, wins pay coins and a level selector
replays any unlocked level.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZORVEX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libcurl4, libnotify4, libavformat59, libavcodec59, libswscale6, libavutil57, systemd, xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
