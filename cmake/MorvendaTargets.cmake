# One helper per kind of target. Each applies the shared compile settings, so that
# every library, program, test and benchmark is built the same way.

# Stops a helper on arguments it does not know: words before its first keyword, and upper-case words
# among the values of its list keywords (SOURCES, DEPS ...), which is where a misspelt keyword such as
# DEP lands, folding what follows it into the keyword before. Reads the caller's ARG_* variables.
function(morvenda_refuse_unknown_arguments helper)
  set(unknown ${ARG_UNPARSED_ARGUMENTS})
  foreach(keyword IN LISTS ARGN)
    foreach(value IN LISTS ARG_${keyword})
      if(value MATCHES "^[A-Z][A-Z_]*$")
        list(APPEND unknown ${value})
      endif()
    endforeach()
  endforeach()
  if(unknown)
    list(JOIN unknown " " text)
    message(FATAL_ERROR "${helper}: unknown argument(s): ${text}")
  endif()
endfunction()

function(morvenda_apply_settings target)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_FOREACH)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
    -Wsuggest-override -Woverloaded-virtual -Wundef)
  if(MORVENDA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# morvenda_add_library(<name> SOURCES ... [DEPS ...] [RESOURCES ...])
# A library of one folder of src/. DEPS are the targets it may use: only folders to its right.
function(morvenda_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;RESOURCES" ${ARGN})
  morvenda_refuse_unknown_arguments(${CMAKE_CURRENT_FUNCTION} SOURCES DEPS RESOURCES)
  add_library(${name} STATIC ${ARG_SOURCES} ${ARG_RESOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  morvenda_apply_settings(${name})
endfunction()

# morvenda_add_program(<name> SOURCES ... DEPS ...)
function(morvenda_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  morvenda_refuse_unknown_arguments(${CMAKE_CURRENT_FUNCTION} SOURCES DEPS)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  morvenda_apply_settings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# morvenda_add_test(<name> SOURCES ... DEPS ... [LABELS ...] [TIMEOUT s] [WIDGETS])
# A GoogleTest program registered with CTest. Tests run headless and never touch the real home folder:
# the test support library points every folder at a temporary one.
function(morvenda_add_test name)
  cmake_parse_arguments(ARG "WIDGETS" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  morvenda_refuse_unknown_arguments(${CMAKE_CURRENT_FUNCTION} SOURCES DEPS LABELS)
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} morvenda_test_support_widgets GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} morvenda_test_support GTest::gtest)
  endif()
  morvenda_apply_settings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    LABELS "${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MORVENDA_BIN_DIR=${PROJECT_BINARY_DIR}/bin;MORVENDA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# morvenda_add_benchmark(<name> SOURCES ... DEPS ...)
# A benchmark program under bench/; it prints its own ratios against a floor measured in the same run.
# It sees bench/ for what the benchmarks share (quickmode.h).
function(morvenda_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  morvenda_refuse_unknown_arguments(${CMAKE_CURRENT_FUNCTION} SOURCES DEPS)
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  morvenda_apply_settings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

# morvenda_add_benchmark_test(<benchmark> TIMEOUT s)
# Registers the benchmark's quick run (`<benchmark> --quick`: small sizes, one round, targets not
# checked) with CTest under the label "bench", so that a benchmark that no longer runs fails a test.
# The full, measured runs stay manual.
function(morvenda_add_benchmark_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "" ${ARGN})
  morvenda_refuse_unknown_arguments(${CMAKE_CURRENT_FUNCTION})
  if(NOT ARG_TIMEOUT)
    message(FATAL_ERROR "${CMAKE_CURRENT_FUNCTION}: ${name} needs a TIMEOUT")
  endif()
  if(NOT MORVENDA_BUILD_TESTS)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${name} --quick)
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    LABELS bench
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MORVENDA_NONINTERACTIVE=1")
endfunction()

# morvenda_add_test_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...] [DEFINITIONS ...])
# A library that only tests link (fixtures, readers, test mains). It sees src/ and tests/.
function(morvenda_add_test_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS;DEFINITIONS" ${ARGN})
  morvenda_refuse_unknown_arguments(${CMAKE_CURRENT_FUNCTION} SOURCES DEPS PRIVATE_DEPS)
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  morvenda_apply_settings(${name})
endfunction()
