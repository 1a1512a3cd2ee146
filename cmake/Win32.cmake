# The plugin, the host simulator, the benchmark and the script tests (cross build only).

set(TOVEL_WIN32_LIBS comctl32 shell32 ole32 oleaut32 uuid user32 gdi32 kernel32 shlwapi)

add_library(Tovelgrid SHARED ${win32Sources} ${CMAKE_SOURCE_DIR}/plugin/Tovelgrid.def
            ${CMAKE_SOURCE_DIR}/plugin/Tovelgrid.rc)
set_target_properties(Tovelgrid PROPERTIES PREFIX "" SUFFIX ".lmd" OUTPUT_NAME Tovelgrid)
target_compile_options(Tovelgrid PRIVATE ${TOVEL_WARNINGS})
target_link_libraries(Tovelgrid PRIVATE tovel_pure lua51 ${TOVEL_WIN32_LIBS})
target_link_options(Tovelgrid PRIVATE -static-libgcc -static-libstdc++)

# The help page beside the module, where the help exports look for it.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/Tovelgrid.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/Tovelgrid.html ${CMAKE_BINARY_DIR}/Tovelgrid.html
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/Tovelgrid.html)
add_custom_target(helppage ALL DEPENDS ${CMAKE_BINARY_DIR}/Tovelgrid.html)

file(GLOB hostsimSources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/hostsim/*.cpp)
add_library(hostsim_objects OBJECT ${hostsimSources})
target_include_directories(hostsim_objects PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(hostsim_objects PRIVATE ${TOVEL_WARNINGS})
target_link_libraries(hostsim_objects PRIVATE lua51)
# hostsim with its common controls version 6 manifest, and the same host without one.
foreach(variant hostsim hostsim_nomanifest)
  add_executable(${variant} $<TARGET_OBJECTS:hostsim_objects> ${CMAKE_SOURCE_DIR}/hostsim/${variant}.rc)
  # The resource script embeds the script-test library.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/hostsim/${variant}.rc PROPERTIES
    OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripts/_lib.lua)
  target_include_directories(${variant} PRIVATE ${CMAKE_SOURCE_DIR})   # the resource script's files
  target_link_libraries(${variant} PRIVATE lua51 ${TOVEL_WIN32_LIBS})
  target_link_options(${variant} PRIVATE -static-libgcc -static-libstdc++ -mconsole)
endforeach()

file(GLOB benchSources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
if(benchSources)
  # A Lua C module that bench/bench.lua loads into hostsim (package.loadlib).
  add_library(bench SHARED ${benchSources})
  set_target_properties(bench PROPERTIES PREFIX "")
  target_include_directories(bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench PRIVATE lua51 ${TOVEL_WIN32_LIBS} psapi)
  target_link_options(bench PRIVATE -static-libgcc -static-libstdc++)
endif()

# Test helpers that scripts load into hostsim (package.loadlib); never part of the plugin.
file(GLOB seamSources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/seams/*.cpp ${CMAKE_SOURCE_DIR}/tests/seams/*.rc)
if(seamSources)
  add_library(testseams SHARED ${seamSources})
  set_target_properties(testseams PROPERTIES PREFIX "")
  target_compile_options(testseams PRIVATE ${TOVEL_WARNINGS})
  target_link_libraries(testseams PRIVATE lua51)
  target_link_options(testseams PRIVATE -static-libgcc -static-libstdc++)
endif()

# One test per script: each runs in its own hostsim process under Wine.
file(GLOB scriptTests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripts/*.lua)
foreach(script ${scriptTests})
  get_filename_component(name ${script} NAME_WE)
  if(name MATCHES "^_")   # shared helpers, not tests
    continue()
  endif()
  add_test(NAME script.${name} COMMAND hostsim $<TARGET_FILE:Tovelgrid> ${script})
  set_tests_properties(script.${name} PROPERTIES RESOURCE_LOCK display TIMEOUT 240
    ENVIRONMENT "TOVEL_SCRIPTS=${CMAKE_SOURCE_DIR}/tests/scripts")
endforeach()
# The scripts whose outcome depends on the common controls' version run again in a host without
# a manifest, where only the module's own activation context gives the list version 6.
foreach(name filelist_creation filelist_header actions_queries lifecycle_common_controls events_unload)
  add_test(NAME script_nomanifest.${name}
           COMMAND hostsim_nomanifest $<TARGET_FILE:Tovelgrid> ${CMAKE_SOURCE_DIR}/tests/scripts/${name}.lua)
  set_tests_properties(script_nomanifest.${name} PROPERTIES RESOURCE_LOCK display TIMEOUT 240
    ENVIRONMENT "TOVEL_SCRIPTS=${CMAKE_SOURCE_DIR}/tests/scripts")
endforeach()

# The scripts that drive the list with keys run on a dialog page too (its loop calls IsDialogMessage).
foreach(name nav_open events_container filelist_names examples)
  add_test(NAME script_dialog.${name}
           COMMAND hostsim --dialog $<TARGET_FILE:Tovelgrid> ${CMAKE_SOURCE_DIR}/tests/scripts/${name}.lua)
  set_tests_properties(script_dialog.${name} PROPERTIES RESOURCE_LOCK display TIMEOUT 240
    ENVIRONMENT "TOVEL_SCRIPTS=${CMAKE_SOURCE_DIR}/tests/scripts")
endforeach()

# The scripts that read paths, patterns, selections, drops and type-ahead, once more in the
# double-byte ANSI code page 932 (its own Wine prefix and locale).
foreach(name nav_open filelist_patterns actions_queries filelist_rows events_drop text_double_byte)
  add_test(NAME cp932.script.${name}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/run_in_code_page_932.sh $<TARGET_FILE:hostsim>
                   $<TARGET_FILE:Tovelgrid> ${CMAKE_SOURCE_DIR}/tests/scripts/${name}.lua)
  set_tests_properties(cp932.script.${name} PROPERTIES RESOURCE_LOCK display TIMEOUT 240
    ENVIRONMENT "TOVEL_SCRIPTS=${CMAKE_SOURCE_DIR}/tests/scripts")
endforeach()

# peinfo: a native tool that reads a module's export, import and resource directories, built with
# the build machine's own compiler for the module checks.
find_program(TOVEL_HOST_CXX NAMES c++ g++ clang++)
if(NOT TOVEL_HOST_CXX)
  message(FATAL_ERROR "No native C++ compiler (c++, g++ or clang++) for tests/tools/PeInfo.cpp")
endif()
set(peinfo ${CMAKE_BINARY_DIR}/tools/peinfo)
add_custom_command(OUTPUT ${peinfo}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tools
  COMMAND ${TOVEL_HOST_CXX} -std=c++17 -O2 -Wall -Wextra -Werror -o ${peinfo} ${CMAKE_SOURCE_DIR}/tests/tools/PeInfo.cpp
  DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/PeInfo.cpp
  COMMENT "Building the native tool peinfo")
add_custom_target(peinfo ALL DEPENDS ${peinfo})

# Checks of the built module from outside (shell scripts under tests/).
file(GLOB shellTests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/check_*.sh)
foreach(check ${shellTests})
  get_filename_component(name ${check} NAME_WE)
  add_test(NAME ${name} COMMAND bash ${check} $<TARGET_FILE:Tovelgrid> $<TARGET_FILE:hostsim>)
  # Checks that run hostsim share the display with the script tests: one window owner at a time.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "TOVEL_PEINFO=${peinfo}" RESOURCE_LOCK display)
endforeach()
if(TARGET testseams)
  # The export check must reject a module with other exports and no manifest.
  add_test(NAME check_exports.rejects_other_module
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/check_exports.sh $<TARGET_FILE:testseams>)
  set_tests_properties(check_exports.rejects_other_module PROPERTIES ENVIRONMENT "TOVEL_PEINFO=${peinfo}"
    PASS_REGULAR_EXPRESSION "FAIL: export names differ.*> luaopen_testseams.*FAIL: no manifest resource")
endif()
