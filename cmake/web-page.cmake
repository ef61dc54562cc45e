# The browser build's page: the game as WebAssembly, its content packed as preloaded files, the store in IndexedDB.
set(web_shell ${CMAKE_CURRENT_SOURCE_DIR}/engine/web/shell.html)
target_link_options(quiltra PRIVATE
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/Resources@/Resources"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/web-fonts@/Fonts"
  "SHELL:--shell-file ${web_shell}"
  -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']" "-sEXPORTED_FUNCTIONS=['_main','_quiltra_web_pause','_quiltra_web_back']")
set_target_properties(quiltra PROPERTIES SUFFIX ".html" LINK_DEPENDS ${web_shell})
set_property(TARGET quiltra PROPERTY COMPILE_DEFINITIONS QUILTRA_RESOURCES="/Resources")

# The faces, cut down to what the string tables show (scripts/web-fonts).
file(GLOB web_tables CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Resources/Localisation/*.json)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web-fonts/NotoSans-Regular.ttf
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-fonts ${CMAKE_CURRENT_SOURCE_DIR}/Resources ${CMAKE_BINARY_DIR}/web-fonts
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-fonts ${web_tables} VERBATIM)
add_custom_target(web_fonts DEPENDS ${CMAKE_BINARY_DIR}/web-fonts/NotoSans-Regular.ttf)
add_dependencies(quiltra web_fonts)
