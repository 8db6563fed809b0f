# Calls a target helper with one bad argument (the case named by -DCASE=...); the helper must stop
# before it creates anything, naming the argument. Run with cmake -P by the tests of this folder.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/MorvendaTargets.cmake)
if(CASE STREQUAL "misspelt keyword")
  morvenda_add_library(x SOURCES a.cpp DEP morvenda_common)
elseif(CASE STREQUAL "word before the first keyword")
  morvenda_add_test(x stray SOURCES a_test.cpp DEPS morvenda_common)
elseif(CASE STREQUAL "misspelt option")
  morvenda_add_test(x SOURCES a_test.cpp DEPS morvenda_common LABELS report WIDGET)
elseif(CASE STREQUAL "misspelt test library keyword")
  morvenda_add_test_library(x SOURCES a.cpp DEPS morvenda_common PRIVATEDEPS ZXing::ZXing)
else()
  message(FATAL_ERROR "no case named '${CASE}'")
endif()
