# The Debian package: `cpack -G DEB` in the build tree makes olvane_<version>_<arch>.deb from
# the install tree. The libraries it needs come from dpkg-shlibdeps; only what the program
# loads at run time (and so shlibdeps cannot see) is named here.
include(GNUInstallDirs)

set(OLVANE_PACKAGE_MAINTAINER "The Olvane developers <olvane@olvane.org>"
    CACHE STRING "Maintainer of the Debian package (name <address>)")

# The package's own documents, compressed the way Debian keeps them.
set(OLVANE_DOC_DIR ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${OLVANE_DOC_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${OLVANE_DOC_DIR}/changelog.gz
                   COMMAND gzip -9nkf ${OLVANE_DOC_DIR}/changelog
                   DEPENDS ${OLVANE_DOC_DIR}/changelog)
add_custom_target(package_documents ALL DEPENDS ${OLVANE_DOC_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${OLVANE_DOC_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME olvane)
set(CPACK_PACKAGE_VENDOR "The Olvane developers")
set(CPACK_PACKAGE_CONTACT "${OLVANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# PortAudio (and with it ALSA) is loaded when the audio engine first starts and minizip at the
# first backup, so shlibdeps does not see them. PulseAudio and PipeWire are reached through
# ALSA's plugins, loaded at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libportaudio2, libasound2, libminizip1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2-plugins")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "transceiver control panel for amateur radio")
# CPack puts the summary first and indents these lines as the control file wants them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Olvane controls a transceiver over its CAT link through hamlib: frequency,
mode, filter, VFO, split, the signal meter and the radio's functions on one
panel, with band limits, splits, memories, timed settings, PTT with transmit
times, an audio recorder and Auto CQ phrases.

Other programs reach the radio through the panel over D-Bus, over DXLab
Commander's LAN protocol and over hamlib's rigctld protocol; a web page
served by the program shows and works the panel from a browser.")

include(CPack)
