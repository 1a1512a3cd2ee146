# libFuzzer targets (tests/fuzz/Fuzz*.cpp) in the sanitizer build: each links the pure units,
# which carry libFuzzer's coverage hooks there. The test command runs each for
# TOVEL_FUZZ_SECONDS as the test fuzz.<target>; scripts/fuzz.sh runs them for millions of inputs.
if(TOVEL_SANITIZE)
  set(TOVEL_FUZZ_SECONDS 3 CACHE STRING "Seconds each fuzz target runs in the test command")
  target_compile_options(tovel_pure PRIVATE -fsanitize=fuzzer-no-link)
  # A failing input is kept as fuzz/<target>-crash-*; scripts/fuzz.sh reads the same options
  # from fuzz/options.
  set(TOVEL_FUZZ_OPTIONS -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
  string(REPLACE ";" " " optionsLine "${TOVEL_FUZZ_OPTIONS}")
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/options "${optionsLine}\n")
  file(GLOB fuzzSources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/Fuzz*.cpp)
  foreach(source ${fuzzSources})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE tovel_pure)
    target_compile_options(${name} PRIVATE ${TOVEL_WARNINGS} -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(corpus ${CMAKE_BINARY_DIR}/fuzz/${name}.corpus)   # grows from run to run
    file(MAKE_DIRECTORY ${corpus})
    add_test(NAME fuzz.${name}
             COMMAND ${name} -max_total_time=${TOVEL_FUZZ_SECONDS} ${TOVEL_FUZZ_OPTIONS}
                     -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz/${name}- ${corpus})
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 120)
  endforeach()
endif()
