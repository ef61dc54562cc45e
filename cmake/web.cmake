# The browser build's libraries: the ones scripts/web-deps built with emscripten into QUILTRA_WEB_DEPS, and the
# header-only ones taken from the Debian packages the desktop build uses. They carry the desktop's target names, so
# the rest of the build reads the same for both.
# QUILTRA_WEB_DEPS as scripts/web-deps reads it: the environment's, else ~/.cache/quiltra-web.
if(DEFINED ENV{QUILTRA_WEB_DEPS} AND NOT "$ENV{QUILTRA_WEB_DEPS}" STREQUAL "")
  set(web_deps_default "$ENV{QUILTRA_WEB_DEPS}")
else()
  set(web_deps_default "$ENV{HOME}/.cache/quiltra-web")
endif()
set(QUILTRA_WEB_DEPS "${web_deps_default}" CACHE PATH "where scripts/web-deps built the libraries")
# The libraries of the pinned versions (scripts/web-deps.pins) live in a folder named by the pins' checksum.
set(web_pins ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-deps.pins)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${web_pins})
file(SHA256 ${web_pins} web_pins_sum)
string(SUBSTRING ${web_pins_sum} 0 12 web_pins_key)
set(web_prefix ${QUILTRA_WEB_DEPS}/pins-${web_pins_key}/prefix)
if(NOT EXISTS ${web_prefix}/lib/libSDL2.a)
  message(FATAL_ERROR "no browser libraries of the pinned versions in ${web_prefix}: run scripts/web-deps first")
endif()
# Each library must have been built from the version its pin names.
file(STRINGS ${web_pins} web_pin_lines REGEX "^[^#]")
foreach(line ${web_pin_lines})
  string(REGEX MATCH "^([^ ]+) ([^ ]+)" matched "${line}")
  set(package ${CMAKE_MATCH_1})
  set(pinned ${CMAKE_MATCH_2})
  set(stamp ${QUILTRA_WEB_DEPS}/pins-${web_pins_key}/stamps/${package})
  set(built "")
  if(EXISTS ${stamp})
    file(STRINGS ${stamp} built LIMIT_COUNT 1)
    string(REGEX MATCH "^[^ ]+" built "${built}")
  endif()
  if(NOT built STREQUAL pinned)
    message(FATAL_ERROR "${package} in ${web_prefix} was not built from ${pinned}, as ${web_pins} pins it "
      "(built: '${built}'): run scripts/web-deps")
  endif()
endforeach()

# No path of this machine in the program: the sources by their place in the clone, the libraries' as built.
add_compile_options("-ffile-prefix-map=${CMAKE_CURRENT_SOURCE_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")

# The game's own code is built for size, as the libraries are (scripts/web-deps builds them with -Oz): a
# phone downloads and compiles all of it before the first frame. bench/web/measure.mjs measured -O3, -Oz,
# -Os and both with link-time optimisation: -Oz with it gives the smallest .wasm (4.22 MB, 1.29 MB with
# brotli, against 5.08 MB and 1.41 MB at -O3), first frames no later, and flipping tiles at 4x CPU well
# inside their budget. Release only; this file is the browser build's alone.
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
add_compile_options($<$<CONFIG:Release>:-flto>)
add_link_options($<$<CONFIG:Release>:-flto>)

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
  ${web_prefix}/lib/libSDL2_ttf.a ${web_prefix}/lib/libSDL2_mixer.a
  ${web_prefix}/lib/libvorbisfile.a ${web_prefix}/lib/libvorbis.a ${web_prefix}/lib/libogg.a
  ${web_prefix}/lib/libharfbuzz.a ${web_prefix}/lib/libfreetype.a ${web_prefix}/lib/libpng16.a ${web_prefix}/lib/libz.a
  ${web_prefix}/lib/libSDL2.a)
set(SDL2_MIXER_INCLUDE_DIRS ${web_prefix}/include ${web_prefix}/include/SDL2)
# Faces come packed with the page instead of from fontconfig.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
