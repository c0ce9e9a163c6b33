# One-line helpers so that every test, fuzz target and benchmark is declared the same way.

# herder_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [PROPERTIES ...])
# A GoogleTest program whose cases ctest discovers one by one.
function(herder_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       DISCOVERY_TIMEOUT 60 PROPERTIES ${ARG_PROPERTIES})
endfunction()

# herder_add_fuzzer(NAME SOURCES file.cpp LIBS lib1 lib2)
# A libFuzzer program; only configured in the fuzz build (HERDER_FUZZ=ON).
function(herder_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# herder_add_bench(NAME SOURCES a.cpp LIBS lib1)
function(herder_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
