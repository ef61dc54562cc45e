# libFuzzer targets: fuzz/<name>.cpp becomes fuzz_<name>. Configure with CC=clang CXX=clang++.
# Each target links only the readers it fuzzes: clang 14 cannot instrument the game's coroutines
# with debug information, so the game library itself is not built here.
set(fuzz_levels_deps game_levels)
set(fuzz_codes_deps game_board_rules)
set(fuzz_powers_deps engine_core engine_data)
set(fuzz_powers_sources src/powers/PowerData.cpp src/profile/rules/TavroPower.cpp)
set(fuzz_languages_deps engine_services)
set(fuzz_strings_deps engine_services)
set(fuzz_script_deps engine_headless)
file(GLOB fuzz_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
foreach(src ${fuzz_srcs})
  get_filename_component(stem ${src} NAME_WE)
  add_executable(fuzz_${stem} ${src} ${fuzz_${stem}_sources})
  target_include_directories(fuzz_${stem} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_compile_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_${stem} PRIVATE ${fuzz_${stem}_deps})
endforeach()
