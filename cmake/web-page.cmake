# The browser build's page: the game as WebAssembly, its content packed as preloaded files, the store in IndexedDB.
set(web_shell ${CMAKE_CURRENT_SOURCE_DIR}/engine/web/shell.html)
# (In a file: their names begin with a dollar sign, which no quoting carries through make and the shell.)
set(web_page_helpers ${CMAKE_BINARY_DIR}/web-page-helpers.json)
file(WRITE ${web_page_helpers} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
# The pictures of picture levels are fetched on first use (scripts/web-site puts them beside the page):
# the first download holds only their first 33 bytes, the PNG header, so their sizes are known at once.
# The icons are the page's own (its manifest and tab), not the game's.
file(GLOB web_lazy_pictures CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Resources/Sprites/PatternFlip/*.png)
set(web_stubs ${CMAKE_BINARY_DIR}/web-picture-sizes)
file(MAKE_DIRECTORY ${web_stubs})
foreach(png ${web_lazy_pictures})
  get_filename_component(name ${png} NAME)
  if(NOT EXISTS ${web_stubs}/${name} OR ${png} IS_NEWER_THAN ${web_stubs}/${name})
    execute_process(COMMAND head -c 33 ${png} OUTPUT_FILE ${web_stubs}/${name})
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${web_lazy_pictures})
target_link_options(quiltra PRIVATE
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/Resources@/Resources"
  "SHELL:--exclude-file */Sprites/PatternFlip/*"
  "SHELL:--exclude-file */Resources/Icons/*"
  "SHELL:--preload-file ${web_stubs}@/Resources/Sprites/PatternFlip"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/web-fonts@/Fonts"
  "SHELL:--exclude-file *.wav"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/web-audio@/Resources/Audio"
  "SHELL:--shell-file ${web_shell}"
  # SDL's browser audio calls these page helpers of emscripten's, which are left out unless named.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_page_helpers}"
  # The page makes the WebGL context while the game's files download (engine/web/shell.html); the game
  # takes that one instead of making its own.
  -sGL_PREINITIALIZED_CONTEXT=1
  -lidbfs.js -lGL -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString']" "-sEXPORTED_FUNCTIONS=['_main','_quiltra_web_pause','_quiltra_web_back','_quiltra_web_point','_quiltra_web_pref','_quiltra_web_dump','_quiltra_web_frame_stats','_quiltra_web_resize','_quiltra_web_file_arrived','_quiltra_web_store_state','_quiltra_web_notifications_answered']")
set_target_properties(quiltra PROPERTIES SUFFIX ".html" LINK_DEPENDS ${web_shell})
set_property(TARGET quiltra PROPERTY COMPILE_DEFINITIONS QUILTRA_RESOURCES="/Resources")

# The faces, cut down to what the string tables show (scripts/web-fonts).
file(GLOB web_tables CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Resources/Localisation/*.json)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web-fonts/NotoSans-Regular.ttf
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-fonts ${CMAKE_CURRENT_SOURCE_DIR}/Resources ${CMAKE_BINARY_DIR}/web-fonts
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-fonts ${web_tables} VERBATIM)
add_custom_target(web_fonts DEPENDS ${CMAKE_BINARY_DIR}/web-fonts/NotoSans-Regular.ttf)
add_dependencies(quiltra web_fonts)

# The sounds as Ogg Vorbis (the resource loader takes .ogg before .wav): the music loop shrinks from 1.4 MB to about
# 70 kB of download.
file(GLOB web_sounds CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Resources/Audio/*.wav)
set(web_oggs)
foreach(wav ${web_sounds})
  get_filename_component(stem ${wav} NAME_WE)
  set(ogg ${CMAKE_BINARY_DIR}/web-audio/${stem}.ogg)
  # A stream serial of its own name instead of a random one, so that two builds give the same file.
  string(MD5 digest ${stem})
  string(SUBSTRING ${digest} 0 7 digest)
  math(EXPR serial "0x${digest}")
  add_custom_command(OUTPUT ${ogg} COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-audio
    COMMAND oggenc -Q -q 4 -s ${serial} -o ${ogg} ${wav} DEPENDS ${wav} VERBATIM)
  list(APPEND web_oggs ${ogg})
endforeach()
add_custom_target(web_audio DEPENDS ${web_oggs})
add_dependencies(quiltra web_audio)

# The site served to players (build/web/site): the files named by their content hash, the page, the service
# worker, the manifest and icons, the pictures fetched on first use, and compressed copies.
file(GLOB web_icons CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Resources/Icons/*.png)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/index.html
  COMMAND node ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-site.mjs ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR}
  DEPENDS quiltra $<TARGET_FILE:quiltra> ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-site.mjs
    ${CMAKE_CURRENT_SOURCE_DIR}/engine/web/service-worker.js ${CMAKE_CURRENT_SOURCE_DIR}/engine/web/manifest.webmanifest
    ${web_icons} ${web_lazy_pictures}
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site/index.html)
