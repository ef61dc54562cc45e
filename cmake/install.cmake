# What `cmake --install` lays out (a desktop game as the freedesktop and Debian conventions expect) and
# the Debian package CPack makes of it:
#   bin/quiltra (games/quiltra in the package, as Debian puts games), share/quiltra/ (the content, found
#   as ../share/quiltra beside the program),
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml, share/icons/hicolor/NxN/apps/<id>.png,
#   share/man/man6/quiltra.6.gz, share/doc/quiltra/ (copyright, changelog).
include(GNUInstallDirs)
set(QUILTRA_IMAGES_URL "https://quiltra.app/docs/images" CACHE STRING
    "where the README's pictures (docs/images) are published, for the metainfo's screenshots")

install(TARGETS quiltra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The application icons go to the icon theme; the content keeps only the window's.
install(DIRECTORY Resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quiltra REGEX "/Resources/Icons$" EXCLUDE)
install(FILES Resources/Icons/quiltra-128.png DESTINATION ${CMAKE_INSTALL_DATADIR}/quiltra/Icons)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES Resources/Icons/quiltra-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${QUILTRA_APP_ID}.png)
endforeach()
install(FILES packaging/${QUILTRA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(packaging/${QUILTRA_APP_ID}.metainfo.xml.in ${QUILTRA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${QUILTRA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog compressed as Debian installs them (-n: no name or time inside,
# so the package is the same at every build).
set(gzipped ${CMAKE_CURRENT_BINARY_DIR}/quiltra.6.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${gzipped}
  COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/packaging/quiltra.6 > quiltra.6.gz
  COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog > changelog.gz
  DEPENDS packaging/quiltra.6 packaging/changelog VERBATIM)
add_custom_target(quiltra_docs ALL DEPENDS ${gzipped})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quiltra.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB in a build of the "package" preset. dpkg-shlibdeps finds the linked libraries; SDL_mixer
# is opened at run time (engine/sdl/MixerLibrary), so it is named by hand, and so are the faces that
# fontconfig finds at run time. The CJK face stays a hard dependency although only Chinese is written
# in it: with no face that covers Chinese, Chinese text draws as boxes, and so does the language
# list's own name for Chinese, which every player sees. xdg-utils is only recommended: its xdg-open
# opens the store and web pages; without it those buttons log why and hand nothing over, and the
# rest plays.
set(CPACK_PACKAGE_NAME quiltra)
set(CPACK_PACKAGE_VENDOR "The Quiltra developers")
set(CPACK_PACKAGE_CONTACT "The Quiltra developers <hello@quiltra.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calm patchwork tile puzzles: colour flip and light out")
set(CPACK_PACKAGE_DESCRIPTION "A tile puzzle game on a quilt of fabric patches. In Colour Flip a tap
turns a patch to the next colour of the cycle: match one goal colour, or a
target picture, against the clock. In Light Out a tap switches a tile and its
four neighbours: light every lamp. Powers, coins, a daily gift and six
languages.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quiltra.app/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, fonts-noto-core, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
