# cmake/web.cmake - the browser build (emcmake cmake): the game as gloomfen.js/.wasm with its data, and the page around it.
#
# The same layer libraries as the desktop's, with the browser host's files (platform/web/,
# sound/web/) in place of the desktop's hosts; no tool, tests or benchmarks.
set(GLOOMFEN_WEB_CACHE "$ENV{HOME}/.cache/gloomfen-web" CACHE PATH "where install-deps.sh web put the npm packages")
set(GLOOMFEN_WEB_SOUNDFONT "/usr/share/sounds/sf2/TimGM6mb.sf2" CACHE FILEPATH "the SoundFont the page plays with")
set(synth_dir "${GLOOMFEN_WEB_CACHE}/node_modules/js-synthesizer")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(needed "${synth_dir}/dist/js-synthesizer.min.js" "${GLOOMFEN_WEB_SOUNDFONT}")
  if(NOT EXISTS "${needed}")
    message(FATAL_ERROR "${needed} is missing: run scripts/install-deps.sh web")
  endif()
endforeach()

add_compile_options(-O2)
set(HOSTS WEB)
add_game_layers()

# The version the page shows and its home, as the packages state them.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/install.cmake version_line REGEX "^set\\(GLOOMFEN_VERSION ")
string(REGEX REPLACE "^set\\(GLOOMFEN_VERSION ([^)]*)\\)$" "\\1" GLOOMFEN_VERSION "${version_line}")
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/install.cmake home_line REGEX "PACKAGE_HOMEPAGE")
string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" GLOOMFEN_SOURCE_URL "${home_line}")

# The SoundFont cut down to the notes the songs play: a fifth of the whole font's size, and the
# songs sound the same, sample for sample.
file(GLOB songs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*.mid ${CMAKE_SOURCE_DIR}/data/*.MID)
set(songs_font ${CMAKE_BINARY_DIR}/soundfont/songs.sf2)
add_custom_command(OUTPUT ${songs_font}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/soundfont
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/soundfont-subset.py ${GLOOMFEN_WEB_SOUNDFONT} ${songs_font} ${songs}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/soundfont-subset.py ${GLOOMFEN_WEB_SOUNDFONT} ${songs} VERBATIM)
add_custom_target(web_soundfont DEPENDS ${songs_font})

# The game's files go into gloomfen.data: the data folder where the game looks first, and the
# songs' SoundFont where the page tells the game to look.
file(GLOB data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
list(FILTER data_files EXCLUDE REGEX "/save\\.dat$")
add_executable(gloomfen src/main.cpp)
add_dependencies(gloomfen web_soundfont)
target_link_libraries(gloomfen PRIVATE gloomfen_shell)
target_link_options(gloomfen PRIVATE
  -O2 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_gloomfen_web_save_path,_gloomfen_web_take_save,_gloomfen_web_save_limit,_gloomfen_web_screenshot,_gloomfen_web_touch,_gloomfen_web_tap,_gloomfen_web_panel_key,_gloomfen_web_panel_presses"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,FS,PATH,PATH_FS,ENV,IDBFS,addRunDependency,removeRunDependency"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/data/save.dat"
  "SHELL:--preload-file ${songs_font}@/soundfont/songs.sf2")
set_target_properties(gloomfen PROPERTIES SUFFIX ".js" LINK_DEPENDS "${data_files};${songs_font}")

# The published page in site/, a folder of its own that holds the page's files alone, copied there
# by name, so nothing of the build (its CMake files, compile_commands.json with the build's paths, the
# layers' archives) is ever served. The game itself is linked in the build folder, where emscripten
# may leave more beside it, and only its three files are copied.
set(site_dir ${CMAKE_BINARY_DIR}/site)
set(web_dir ${CMAKE_SOURCE_DIR}/src/platform/web)
configure_file(${web_dir}/index.html ${site_dir}/index.html @ONLY)
set(page_files
  ${web_dir}/page.js
  ${web_dir}/manifest.webmanifest
  ${CMAKE_SOURCE_DIR}/src/sound/web/audio.js
  ${synth_dir}/dist/js-synthesizer.min.js
  ${synth_dir}/dist/js-synthesizer.worklet.min.js
  ${synth_dir}/externals/libfluidsynth-2.4.6.js
  ${synth_dir}/externals/LICENSE.fluidsynth.txt)
foreach(size 16 32 48 64 128 256)
  list(APPEND page_files ${CMAKE_SOURCE_DIR}/packaging/icons/gloomfen-${size}.png)
endforeach()
set(page_copies ${site_dir}/COPYING.txt)
add_custom_command(OUTPUT ${site_dir}/COPYING.txt
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/COPYING ${site_dir}/COPYING.txt
                   DEPENDS ${CMAKE_SOURCE_DIR}/COPYING VERBATIM)
foreach(file ${page_files})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${site_dir}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${site_dir}/${name}
                     DEPENDS ${file} VERBATIM)
  list(APPEND page_copies ${site_dir}/${name})
endforeach()
foreach(name gloomfen.js gloomfen.wasm gloomfen.data)
  add_custom_command(OUTPUT ${site_dir}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/${name} ${site_dir}/${name}
                     DEPENDS gloomfen VERBATIM)
  list(APPEND page_copies ${site_dir}/${name})
endforeach()

# files.json (the page's files, their sizes and the version) and the service worker that keeps
# them, named after a digest of them all: any change to any file is a new version.
set(published index.html)
foreach(file ${page_copies})
  get_filename_component(name ${file} NAME)
  list(APPEND published ${name})
endforeach()
add_custom_command(OUTPUT ${site_dir}/files.json ${site_dir}/sw.js
  COMMAND ${CMAKE_COMMAND} -DDIR=${site_dir} -DVERSION=${GLOOMFEN_VERSION} "-DFILES=${published}"
          -DWORKER=${web_dir}/sw.js -P ${CMAKE_SOURCE_DIR}/cmake/web_files.cmake
  DEPENDS ${page_copies} ${site_dir}/index.html ${web_dir}/sw.js ${CMAKE_SOURCE_DIR}/cmake/web_files.cmake VERBATIM)
add_custom_target(web_page ALL DEPENDS ${page_copies} ${site_dir}/files.json ${site_dir}/sw.js)
# On every build, whatever else is in site/ (a file an older build published, one put there by hand)
# goes, so the folder holds the page's files and no others.
add_custom_target(web_site ALL
  COMMAND ${CMAKE_COMMAND} -DDIR=${site_dir} "-DFILES=${published}" -DPRUNE=ON -P ${CMAKE_SOURCE_DIR}/cmake/web_files.cmake
  VERBATIM)
add_dependencies(web_site web_page)
