# The Debian package, made by CPack's DEB generator from the very install rules that
# `cmake --install` follows: `make package` builds it in a directory of its own. CPack finds the
# run-time dependencies with dpkg-shlibdeps from the libraries the programs link, so they follow
# the build instead of a list kept by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orivane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The project's developers as a whole, with an address of the reserved .invalid domain: the project
# has no mail address of its own, and no one person maintains the package.
set(CPACK_PACKAGE_VENDOR "Orivane developers")
set(CPACK_PACKAGE_CONTACT "Orivane developers <developers@orivane.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vertical text banners in the style of the PC banner tools")
# The extended description; CPack puts the summary before it and indents it as Debian wants.
set(CPACK_PACKAGE_DESCRIPTION
  "Orivane draws a line of text as a banner file in which every character is a
large 8x8-font letter, turned a quarter turn so the text runs down the page,
with letters 24, 48 or 72 columns wide, and hands it to the CUPS spooler.

On a terminal it asks for the fill character, the scale, the file name and
the text on an 80x25 PC text screen; from a shell or a script it takes them
as options and writes the banner to standard output or a file.")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The terminfo library is loaded when a terminal's entry is first read, so dpkg-shlibdeps does not
# see it; the interactive run cannot do without it. CPack puts what dpkg-shlibdeps finds after it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libtinfo6 (>= 6)")
# Printing goes through the CUPS client library, loaded only when something is printed, so
# dpkg-shlibdeps does not see it; banners are made without it. cups-client's lpstat and lpoptions
# are what the README and the messages point to for choosing and setting up a printer.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcups2, cups-client")
# The speaker's sound card: libasound is loaded when the first tone plays, so dpkg-shlibdeps does
# not see it; the terminal bell serves without it.
string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", libasound2")
# zlib (packed fonts) and libunistring (a text's composed form) are loaded when a text needs
# them, so dpkg-shlibdeps does not see them; nearly every system has both.
string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", zlib1g, libunistring5 | libunistring2")
# The completion it installs is loaded by bash-completion; without it, it lies unused. The
# bitmap fonts draw what our own font lacks: console-setup-linux's console fonts (it brings the
# keyboard's set-up along, too much to recommend) and GNU Unifont.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion, console-setup-linux, unifont")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# What Debian's policy asks of a package beyond the install rules: the copyright file and the
# changelog, the documents compressed, the programs without the compiler's notes.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
# The ldconfig calls CPack adds to the maintainer scripts, taken out of the package it made.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianScripts.cmake)
# CPack hands the scripts only its own CPACK_ variables.
set(CPACK_ORIVANE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_ORIVANE_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_ORIVANE_MANDIR ${CMAKE_INSTALL_MANDIR})
include(CPack)
