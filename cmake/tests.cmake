# Test executables, one per folder of tests/.
quiltra_tests(levels game_levels game_board_rules)
quiltra_tests(solver game_solver)
quiltra_tests(storage engine_storage)
quiltra_tests(data engine_data)
quiltra_tests(profile game engine_headless)
quiltra_tests(core engine_ui engine_headless)
quiltra_tests(tables nlohmann_json::nlohmann_json)
quiltra_tests(art PkgConfig::SDL2 PkgConfig::SDL2_IMAGE nlohmann_json::nlohmann_json)
# End-to-end scripts through the real binary.
file(GLOB e2e_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/scripts/*.qts)
foreach(script ${e2e_scripts})
  get_filename_component(stem ${script} NAME_WE)
  add_test(NAME script.${stem}
    COMMAND quiltra --headless --script ${script} --data-dir ${CMAKE_CURRENT_BINARY_DIR}/e2e/${stem} --seed 7 --fresh)
endforeach()
quiltra_tests(services game engine_headless)
quiltra_tests(screens game engine_headless)
quiltra_tests(localisation game engine_headless)
quiltra_tests(sdl engine_sdl PkgConfig::SDL2_IMAGE)
quiltra_tests(frames game engine_sdl engine_headless PkgConfig::SDL2_IMAGE quiltra_first_pictures)
quiltra_tests(powers game engine_headless)
quiltra_tests(cli engine_storage)
# The real game killed while it plays (tests/kill): it runs the game binary.
quiltra_tests(kill engine_storage nlohmann_json::nlohmann_json)
if(TARGET test_kill)
  add_dependencies(test_kill quiltra)
endif()
if(TARGET test_cli)
  add_dependencies(test_cli quiltra)
endif()
quiltra_tests(lightout game engine_headless)
quiltra_tests(board game engine_headless)
quiltra_tests(ads game engine_headless)
quiltra_tests(tools game engine_headless)
# The level editor's pictures against the shipped target pictures, through the real binary.
quiltra_tests(targets game_levels PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
if(TARGET test_targets)
  add_dependencies(test_targets quiltra)
endif()
# The level editor end to end, on a scratch copy of the content, which it writes into.
set(editor_scratch ${CMAKE_CURRENT_BINARY_DIR}/e2e/editor)
add_test(NAME script.editor.setup
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/Resources
    -DDEST=${editor_scratch}/Resources -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/editor_scratch.cmake)
set_tests_properties(script.editor.setup PROPERTIES FIXTURES_SETUP editor_scratch)
file(GLOB editor_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/scripts/editor/*.qts)
foreach(script ${editor_scripts})
  get_filename_component(stem ${script} NAME_WE)
  add_test(NAME script.editor.${stem}
    COMMAND quiltra --headless --editor --resources Resources --script ${script}
      --data-dir ${editor_scratch}/data-${stem} --seed 7 --fresh
    WORKING_DIRECTORY ${editor_scratch})
  set_tests_properties(script.editor.${stem} PROPERTIES FIXTURES_REQUIRED editor_scratch)
endforeach()
# The desktop notification backend against a real session bus: every test runs on a private bus of
# its own (dbus-run-session), so runs never meet each other or the desktop's own bus.
set(CMAKE_CROSSCOMPILING_EMULATOR dbus-run-session --)
quiltra_tests(dbus engine_dbus)
unset(CMAKE_CROSSCOMPILING_EMULATOR)
quiltra_tests(dailyreward game engine_headless)
# The include lines of src/ keep to the folders each library uses, and the check itself fails on a
# planted fault.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME includes.layers COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-includes
  --root ${CMAKE_CURRENT_SOURCE_DIR})
# No picture over 500 KB committed outside Resources/ (frames are made into the build tree).
add_test(NAME repo.png_sizes COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-png-sizes
  ${CMAKE_CURRENT_SOURCE_DIR})
add_test(NAME repo.png_sizes_check COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/repo/check-png-sizes-test)
add_test(NAME includes.check COMMAND Python3::Interpreter
  ${CMAKE_CURRENT_SOURCE_DIR}/tests/includes/check_includes_test.py ${CMAKE_CURRENT_SOURCE_DIR})
quiltra_tests(rules game_board_rules game_lightout_rules game_localisation_rules game_powers_rules game_screens_rules game_dailyreward_rules game_tools_rules game_daily_rules)
# The build installed into a scratch prefix: the desktop's layout, and the installed game playing from its own
# content. (scripts/test also checks the Debian package: tests/package/check-deb.)
add_test(NAME install.layout COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/check-install ${CMAKE_BINARY_DIR})
