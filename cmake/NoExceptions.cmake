# The product has no exception machinery: its units build with -fno-exceptions (natively too, so
# the unit tests run the same code), and the module's link map lets tests/check_runtime.sh see
# that nothing pulled the C++ runtime's exception, allocation or thread-support objects, whose
# lock would make a kernel object at every load that no unload closes.
target_compile_options(tovel_pure PRIVATE -fno-exceptions)
if(TARGET Tovelgrid)
  target_compile_options(Tovelgrid PRIVATE -fno-exceptions)
  target_link_options(Tovelgrid PRIVATE -Wl,-Map=${CMAKE_BINARY_DIR}/Tovelgrid.map)
  set_property(TARGET Tovelgrid APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_FILE})
endif()

# The check must reject a module that links the runtime's exceptions and operator new.
if(TARGET Tovelgrid AND TARGET peinfo)
  add_library(runtimeuser SHARED ${CMAKE_SOURCE_DIR}/tests/fixtures/RuntimeUser.cpp)
  set_target_properties(runtimeuser PROPERTIES PREFIX "")
  target_link_options(runtimeuser PRIVATE -static-libgcc -static-libstdc++
                      -Wl,-Map=${CMAKE_BINARY_DIR}/runtimeuser.map)
  add_test(NAME check_runtime.rejects_runtime_user
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/check_runtime.sh $<TARGET_FILE:runtimeuser>)
  set_tests_properties(check_runtime.rejects_runtime_user PROPERTIES ENVIRONMENT "TOVEL_PEINFO=${peinfo}"
    PASS_REGULAR_EXPRESSION "pulled libstdc\\+\\+\\.a\\(new_op\\.o\\).*pulled libstdc\\+\\+\\.a\\(eh_alloc\\.o\\).*names __cxa_allocate_exception")
endif()

# The noexcept check must find exactly the three entry points of its fixture that lack it.
if(TARGET Tovelgrid)
  add_test(NAME check_noexcept.rejects_fixture COMMAND bash ${CMAKE_SOURCE_DIR}/tests/check_noexcept.sh)
  set_tests_properties(check_noexcept.rejects_fixture PROPERTIES
    ENVIRONMENT "TOVEL_NOEXCEPT_FILES=${CMAKE_SOURCE_DIR}/tests/fixtures/EntryPoints.txt"
    PASS_REGULAR_EXPRESSION "EntryPoints.txt:3: FrameProc\nFAIL: not noexcept: [^\n]*EntryPoints.txt:8: WorkerMain\nFAIL: not noexcept: [^\n]*EntryPoints.txt:9: RaiseFromLua\n3 entry point")
endif()
