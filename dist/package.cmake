# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a Release build folder (scripts/package.sh). It holds
# the installation above under /usr and no maintainer scripts; dpkg-shlibdeps (dpkg-dev)
# works out Depends from the libraries the programs link. With SOURCE_DATE_EPOCH set (as
# scripts/package.sh sets it, from the commit) every file in it has that time, so builds of
# the same sources give the same package byte for byte.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvan)
set(CPACK_PACKAGE_VENDOR "The korvan developers")
set(CPACK_PACKAGE_CONTACT "${KORVAN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs are stripped as Debian's packaging strips them (symbols, and the .comment and
# .note sections), by a script CPack runs on the staged files.
set(CPACK_STRIP_FILES OFF)
set(CPACK_KORVAN_STRIP ${CMAKE_STRIP})
set(CPACK_KORVAN_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip_programs.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for KoRVaN Issue ][, an electronic magazine in text mode")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "KoRVaN is an electronic magazine about text-mode art; this is its second
issue, from the spring of 1993: editorials, articles on the craft, reviews,
interviews and four tall art pieces, in 80x25 colour text mode.
.
korvan runs the magazine on an emulated VGA text-mode adapter and shows it
in a desktop window, in a terminal, or headless for tests and tools. The
package also holds the tools for artists and writers: korvan-pack checks
article packs, korvan-assets lists and previews the built-in resources and
korvan-artfile builds the art file.")
include(CPack)
