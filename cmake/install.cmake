# cmake/install.cmake - installing the game (cmake --install, GNUInstallDirs) and its Debian package (CPack DEB).
#
# The tree: bin/gloomfen and bin/gloomfen-tool (/usr/games in the .deb), share/games/gloomfen/data,
# the desktop entry, the AppStream metadata, the icons, the manual pages, and the README and licence
# (in the .deb its copyright file and changelog).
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
# The manual pages of the game and the tool, and the package's changelog, gzipped as Debian keeps
# them (-n: no name or time inside, so a rebuild gives the same bytes).
set(GLOOMFEN_GZIPPED "")
foreach(page gloomfen.6 gloomfen-tool.6)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${page}.in ${CMAKE_BINARY_DIR}/packaging/${page} @ONLY)
endforeach()
foreach(file man/gloomfen.6 man/gloomfen-tool.6 changelog)
  get_filename_component(name ${file} NAME)
  if(file STREQUAL "changelog")
    set(plain ${CMAKE_SOURCE_DIR}/packaging/changelog)
  else()
    set(plain ${CMAKE_BINARY_DIR}/packaging/${name})
  endif()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${name}.gz
                     COMMAND gzip -9 -n -c ${plain} > ${CMAKE_BINARY_DIR}/packaging/${name}.gz
                     DEPENDS ${plain} VERBATIM)
  list(APPEND GLOOMFEN_GZIPPED ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
endforeach()
add_custom_target(gloomfen-gzipped ALL DEPENDS ${GLOOMFEN_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/packaging/gloomfen.6.gz ${CMAKE_BINARY_DIR}/packaging/gloomfen-tool.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The licence: COPYING in an installed tree; the Debian package says it in its machine-readable
# copyright file instead (the GPL's text is in every Debian system's common-licenses), beside its
# changelog. The package's programs are stripped as Debian strips them (no symbols, no .comment),
# their debugging information kept beside the package as build/debug/PROGRAM.debug, which the
# stripped program names (gdb's symbol-file reads it; installed as
# /usr/lib/debug/usr/games/PROGRAM.debug, gdb finds it itself).
set(GLOOMFEN_DOC_DIR "${CMAKE_INSTALL_DOCDIR}")
install(CODE "
set(doc \"\${CMAKE_INSTALL_PREFIX}/${GLOOMFEN_DOC_DIR}\")  # file(INSTALL) adds DESTDIR itself
if(GLOOMFEN_DEBIAN)
  file(INSTALL \"${CMAKE_SOURCE_DIR}/packaging/copyright\"
       \"${CMAKE_BINARY_DIR}/packaging/changelog.gz\" DESTINATION \"\${doc}\")
  file(MAKE_DIRECTORY \"${CMAKE_BINARY_DIR}/debug\")
  foreach(program gloomfen gloomfen-tool)
    set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${GLOOMFEN_PROGRAM_DIR}/\${program}\")
    set(debug \"${CMAKE_BINARY_DIR}/debug/\${program}.debug\")
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug \"\${installed}\" \"\${debug}\"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
                            --remove-section=.note \"\${installed}\" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" \"--add-gnu-debuglink=\${debug}\" \"\${installed}\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
else()
  file(INSTALL \"${CMAKE_SOURCE_DIR}/COPYING\" DESTINATION \"\${doc}\")
endif()
")

# The Debian package: make package (cpack -G DEB in the build folder).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gloomfen)
set(CPACK_PACKAGE_VERSION ${GLOOMFEN_VERSION})
set(CPACK_PACKAGE_VENDOR "The Gloomfen developers")
set(CPACK_PACKAGE_CONTACT "The Gloomfen developers <gloomfen@gloomfen.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile-based role-playing game in the style of the early nineties")
# The long description: lines under 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Name your warrior, walk the fens and the northern wilds, talk to the people,\n"
    "gather four treasures and the Dragon Spear, fight turn-based battles, buy\n"
    "potions, weapons and armour, rest at the inn, and face the dragon. One\n"
    "320x200 screen of 256 colours, played with the keyboard or a game pad, with\n"
    "MIDI music.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs are stripped by the install step above (CPack's own -dbgsym package lists its files
# by their build paths in its md5sums, which dpkg and lintian refuse).
set(CPACK_CUSTOM_INSTALL_VARIABLES "GLOOMFEN_PROGRAM_DIR=games;GLOOMFEN_DEBIAN=ON")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.gloomfen.invalid/")
include(CPack)
