# The main of every test binary, with GoogleTest's header and the library's
# heaviest that tests include compiled once for every test target
# (dugout_test_headers, in tests/CMakeLists.txt). The top folder's
# CMakeLists includes this before the rooms: every test file waits for
# that header, and Ninja starts a build's steps in the order they are
# defined.
find_package(GTest REQUIRED)
# Test code is built at a level that compiles quickly, whatever the build
# type of the program's code that it links, with the line tables that a
# backtrace needs but no more debugging information.
set(DUGOUT_TEST_OPTIONS -Og -g1)
add_library(dugout_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/test_main.cpp)
dugout_warnings(dugout_test_main)
target_link_libraries(dugout_test_main PUBLIC GTest::gtest)
target_compile_options(dugout_test_main PRIVATE ${DUGOUT_TEST_OPTIONS})
# A compiled header serves only files built with the macros it was built
# with, and ncurses's flags define some: every test target gets them, as
# those of the rooms above the console do anyway.
function(dugout_test_headers target)
  target_compile_options(${target} PRIVATE ${NCURSESW_CFLAGS_OTHER})
  if(NOT target STREQUAL "dugout_test_main")
    target_precompile_headers(${target} REUSE_FROM dugout_test_main)
  endif()
endfunction()
dugout_test_headers(dugout_test_main)
target_precompile_headers(dugout_test_main PRIVATE <gtest/gtest.h> <filesystem> <map> <string> <vector>)
