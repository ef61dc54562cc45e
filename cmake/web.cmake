# The browser build's libraries: the ones scripts/web-deps built with emscripten into QUILTRA_WEB_DEPS, and the
# header-only ones taken from the Debian packages the desktop build uses. They carry the desktop's target names, so
# the rest of the build reads the same for both.
set(QUILTRA_WEB_DEPS "$ENV{HOME}/.cache/quiltra-web" CACHE PATH "where scripts/web-deps built the libraries")
set(web_prefix ${QUILTRA_WEB_DEPS}/prefix)
if(NOT EXISTS ${web_prefix}/lib/libSDL2.a)
  message(FATAL_ERROR "no browser libraries in ${web_prefix}: run scripts/web-deps first")
endif()

# The game catches exceptions (the JSON reader, number parsing): emscripten leaves catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Only the header-only libraries of /usr/include, never the whole folder: its C library headers are the desktop's.
set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir spdlog fmt nlohmann CLI date)
  if(EXISTS /usr/include/${dir} AND NOT EXISTS ${web_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

function(web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE ${ARGN})
endfunction()

web_target(fmt::fmt ${web_headers})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
web_target(spdlog::spdlog ${web_headers})
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
web_target(nlohmann_json::nlohmann_json ${web_headers})
web_target(CLI11::CLI11 ${web_headers})
# No zone data in the page: the device clock takes the browser's offset from the C library, and a
# zone named by a script is not found.
web_target(date::date ${web_headers})

web_target(SQLite::SQLite3 ${web_prefix}/include)
target_link_libraries(SQLite::SQLite3 INTERFACE ${web_prefix}/lib/libsqlite3.a)

# SDL2 with its picture and text libraries, and what those are built on.
web_target(PkgConfig::SDL2 ${web_prefix}/include ${web_prefix}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE
  ${web_prefix}/lib/libSDL2_ttf.a ${web_prefix}/lib/libSDL2_image.a ${web_prefix}/lib/libSDL2_mixer.a
  ${web_prefix}/lib/libvorbisfile.a ${web_prefix}/lib/libvorbis.a ${web_prefix}/lib/libogg.a
  ${web_prefix}/lib/libharfbuzz.a ${web_prefix}/lib/libfreetype.a ${web_prefix}/lib/libpng16.a ${web_prefix}/lib/libz.a
  ${web_prefix}/lib/libSDL2.a)
set(SDL2_MIXER_INCLUDE_DIRS ${web_prefix}/include ${web_prefix}/include/SDL2)
# Faces come packed with the page instead of from fontconfig.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
