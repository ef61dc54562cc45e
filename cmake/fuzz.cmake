# libFuzzer targets: fuzz/<name>.cpp becomes fuzz_<name>. Configure with CC=clang CXX=clang++.
file(GLOB fuzz_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
foreach(src ${fuzz_srcs})
  get_filename_component(stem ${src} NAME_WE)
  add_executable(fuzz_${stem} ${src})
  target_compile_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_${stem} PRIVATE game_levels)
endforeach()
