# cmake/install.cmake - installing the game (cmake --install, GNUInstallDirs) and its Debian package (CPack DEB).
#
# The tree: bin/gloomfen and bin/gloomfen-tool (/usr/games in the .deb), share/games/gloomfen/data,
# the desktop entry, the AppStream metadata, the icons, the manual page, and the README and licence.
# The game finds its data at ../share/games/gloomfen/data from its own folder, so an installed,
# staged or moved tree plays as it is.
include(GNUInstallDirs)

set(GLOOMFEN_VERSION 1.0.0)
set(GLOOMFEN_RELEASE_DATE 2026-12-22)
set(GLOOMFEN_LICENSE GPL-3.0-or-later)
set(GLOOMFEN_ID org.gloomfen.Gloomfen)
set(GLOOMFEN_SCREENSHOT_URL "https://www.gloomfen.invalid/screenshots/fens.png" CACHE STRING
    "where the AppStream metadata says the game's screenshot is")

# The program's folder: bin, or for the .deb (through CPack's install step) games.
install(CODE "if(NOT DEFINED GLOOMFEN_PROGRAM_DIR)\n  set(GLOOMFEN_PROGRAM_DIR \"${CMAKE_INSTALL_BINDIR}\")\nendif()")
install(TARGETS gloomfen gloomfen-tool RUNTIME DESTINATION "\${GLOOMFEN_PROGRAM_DIR}")

set(GLOOMFEN_SHARE ${CMAKE_INSTALL_DATAROOTDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${GLOOMFEN_SHARE}/games/gloomfen/data
        PATTERN "save.dat*" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${GLOOMFEN_ID}.desktop DESTINATION ${GLOOMFEN_SHARE}/applications)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${GLOOMFEN_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${GLOOMFEN_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${GLOOMFEN_ID}.metainfo.xml DESTINATION ${GLOOMFEN_SHARE}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/gloomfen-${size}.png
          DESTINATION ${GLOOMFEN_SHARE}/icons/hicolor/${size}x${size}/apps RENAME gloomfen.png)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/gloomfen.6.in ${CMAKE_BINARY_DIR}/packaging/gloomfen.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/gloomfen.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/COPYING DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: make package (cpack -G DEB in the build folder).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gloomfen)
set(CPACK_PACKAGE_VERSION ${GLOOMFEN_VERSION})
set(CPACK_PACKAGE_VENDOR "The Gloomfen developers")
set(CPACK_PACKAGE_CONTACT "The Gloomfen developers <gloomfen@gloomfen.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile-based role-playing game in the style of the early nineties")
set(CPACK_PACKAGE_DESCRIPTION
    "Name your warrior, walk the fens and the northern wilds, talk to the people, gather four\n"
    "treasures and the Dragon Spear, fight turn-based battles, buy potions, weapons and armour,\n"
    "rest at the inn, and face the dragon. One 320x200 screen of 256 colours, played with the\n"
    "keyboard alone, with MIDI music.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_CUSTOM_INSTALL_VARIABLES "GLOOMFEN_PROGRAM_DIR=games")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.gloomfen.invalid/")
include(CPack)
