# SPDX-License-Identifier: GPL-3.0-or-later
# quillona_layer(NAME SOURCES... [DEPS libs...]) defines the static library of one layer.
function(quillona_layer name)
  cmake_parse_arguments(Q "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${Q_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${Q_DEPS})
endfunction()

# quillona_test(NAME SOURCES... [DEPS libs...]) defines one GoogleTest program and registers
# it with CTest; cross-compiled, CTest runs it through the Wine emulator.
function(quillona_test name)
  cmake_parse_arguments(Q "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${Q_SOURCES})
  target_link_libraries(${name} PRIVATE ${Q_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QUILLONA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    QUILLONA_CLI_PATH="$<TARGET_FILE:quillona-cli>")
  add_test(NAME ${name} COMMAND ${name})
endfunction()
