# Test executables, one per folder of tests/.
quiltra_tests(levels game_levels)
quiltra_tests(solver game_solver)
quiltra_tests(storage engine_storage)
quiltra_tests(profile game_profile)
quiltra_tests(core engine_ui engine_headless)
quiltra_tests(game game engine_headless)
quiltra_tests(content game engine_headless)
quiltra_tests(tables nlohmann_json::nlohmann_json)
quiltra_tests(art PkgConfig::SDL2 nlohmann_json::nlohmann_json)
# End-to-end scripts through the real binary.
file(GLOB e2e_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/scripts/*.qts)
foreach(script ${e2e_scripts})
  get_filename_component(stem ${script} NAME_WE)
  add_test(NAME script.${stem}
    COMMAND quiltra --headless --script ${script} --data-dir ${CMAKE_CURRENT_BINARY_DIR}/e2e/${stem} --seed 7 --fresh)
endforeach()
quiltra_tests(services game engine_headless)
quiltra_tests(localisation game engine_headless)
