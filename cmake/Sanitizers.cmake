# TOVEL_SANITIZE: the native build with AddressSanitizer and UndefinedBehaviorSanitizer on every
# target (Lua and GoogleTest too), so the unit tests and the fuzz targets (cmake/Fuzz.cmake) stop
# at the first overrun, leak or undefined operation. scripts/build.sh --sanitize makes it in
# build/sanitize with clang (Debug: assertions on).
option(TOVEL_SANITIZE "Native build with ASan and UBSan (unit tests and fuzz targets)" OFF)
if(TOVEL_SANITIZE)
  if(WIN32 OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TOVEL_SANITIZE is for the native build with clang (libFuzzer comes with it)")
  endif()
  set(TOVEL_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
      -fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/sanitize-ignore.txt)
  # After the build type's flags: optimised enough for the fuzzers' speed, lines for the reports,
  # quick to build.
  add_compile_options(${TOVEL_SANITIZERS} -O1 -gline-tables-only)
  add_link_options(${TOVEL_SANITIZERS})
endif()
