# cmake/web.cmake - the browser build (emcmake cmake): the game as gloomfen.js/.wasm with its data, and the page around it.
#
# The same layer libraries as the desktop's, with the browser host's files (platform/web/,
# sound/web/) in place of the desktop's hosts; no tool, tests or benchmarks.
set(GLOOMFEN_WEB_CACHE "$ENV{HOME}/.cache/gloomfen-web" CACHE PATH "where install-deps.sh web put the npm packages")
set(GLOOMFEN_WEB_SOUNDFONT "/usr/share/sounds/sf2/TimGM6mb.sf2" CACHE FILEPATH "the SoundFont the page plays with")
set(synth_dir "${GLOOMFEN_WEB_CACHE}/node_modules/js-synthesizer")
foreach(needed "${synth_dir}/dist/js-synthesizer.min.js" "${GLOOMFEN_WEB_SOUNDFONT}")
  if(NOT EXISTS "${needed}")
    message(FATAL_ERROR "${needed} is missing: run scripts/install-deps.sh web")
  endif()
endforeach()

add_compile_options(-O2)
set(HOSTS WEB)
add_game_layers()

# The game's files go into gloomfen.data: the data folder where the game looks first, and the
# SoundFont where the game looks for the system's.
file(GLOB data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
list(FILTER data_files EXCLUDE REGEX "/save\\.dat$")
add_executable(gloomfen src/main.cpp)
target_link_libraries(gloomfen PRIVATE gloomfen_shell)
target_link_options(gloomfen PRIVATE
  -O2 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_gloomfen_web_save_path,_gloomfen_web_take_save,_gloomfen_web_screenshot"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,FS,PATH,PATH_FS,ENV,IDBFS,addRunDependency,removeRunDependency"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/data/save.dat"
  "SHELL:--preload-file ${GLOOMFEN_WEB_SOUNDFONT}@/usr/share/sounds/sf2/TimGM6mb.sf2")
set_target_properties(gloomfen PROPERTIES SUFFIX ".js" LINK_DEPENDS "${data_files}")

# The page and the synthesizer's scripts beside the game.
set(page_files
  ${CMAKE_SOURCE_DIR}/src/platform/web/index.html
  ${CMAKE_SOURCE_DIR}/src/platform/web/page.js
  ${CMAKE_SOURCE_DIR}/src/sound/web/audio.js
  ${synth_dir}/dist/js-synthesizer.min.js
  ${synth_dir}/dist/js-synthesizer.worklet.min.js
  ${synth_dir}/externals/libfluidsynth-2.3.0.js
  ${synth_dir}/externals/LICENSE.fluidsynth.txt)
set(page_copies "")
foreach(file ${page_files})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${CMAKE_BINARY_DIR}/${name}
                     DEPENDS ${file} VERBATIM)
  list(APPEND page_copies ${CMAKE_BINARY_DIR}/${name})
endforeach()
add_custom_target(web_page ALL DEPENDS ${page_copies})
