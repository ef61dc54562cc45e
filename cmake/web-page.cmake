# The browser build's page: the game as WebAssembly, its content packed as preloaded files, the store in IndexedDB.
set(web_shell ${CMAKE_CURRENT_SOURCE_DIR}/engine/web/shell.html)
target_link_options(quiltra PRIVATE
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/Resources@/Resources"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/web-fonts@/Fonts"
  "SHELL:--shell-file ${web_shell}"
  -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']" "-sEXPORTED_FUNCTIONS=['_main','_quiltra_web_pause']")
set_target_properties(quiltra PROPERTIES SUFFIX ".html" LINK_DEPENDS ${web_shell})
target_compile_definitions(quiltra PRIVATE QUILTRA_RESOURCES="/Resources")
