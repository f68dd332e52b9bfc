# GoogleTest from Debian's sources, built with the project's own compiler and flags
# (so the same tree serves the native, sanitizer and mingw builds).
if(VELLORA_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/_gtest EXCLUDE_FROM_ALL SYSTEM)
  include(GoogleTest)
endif()

# The tests' own code (tests/): at -O2 as in the other presets, also in the release build with
# tests (win32-test, -O3), where GCC 12 reports false overlaps, bounds and uninitialised
# strings deep in the library code that -O3 inlines into the tests. The product's libraries
# under test keep the release's options.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(VELLORA_TEST_CODE_OPTIONS -O2)
endif()

# vellora_add_test(<name> [WINDOWS_GUI] SOURCES <files...> LIBS <targets...>
#                  [PROPERTIES <name value...>])
# Builds one gtest program and registers its cases with ctest, each with the given test
# properties (RESOURCE_LOCK, say). Cross builds register them only when an emulator (Wine)
# can run them; discovery then happens before the tests run, so building never needs Wine.
# WINDOWS_GUI: the program makes real windows, so under Wine it runs with an X display (a
# private Xvfb when the caller has none: cmake/wine-gui-run.sh goes before the emulator), and
# never beside another test that shows windows on the same display (RESOURCE_LOCK
# vellora_display): their boxes would meet.
function(vellora_add_test name)
  cmake_parse_arguments(T "WINDOWS_GUI" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(NOT VELLORA_BUILD_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gmock gtest_main)
  target_compile_definitions(${name} PRIVATE VELLORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(T_WINDOWS_GUI AND CMAKE_CROSSCOMPILING_EMULATOR)
    set_target_properties(${name} PROPERTIES
      CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/cmake/wine-gui-run.sh;${CMAKE_CROSSCOMPILING_EMULATOR}")
    list(APPEND T_PROPERTIES RESOURCE_LOCK vellora_display)
  endif()
  if(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
    if(T_PROPERTIES)
      gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${T_PROPERTIES})
    else()
      gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
    endif()
  endif()
endfunction()

# vellora_add_fuzzer(<name> SOURCES <files...> LIBS <targets...>)
# A libFuzzer target, built only in the fuzz preset (clang).
function(vellora_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT VELLORA_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
