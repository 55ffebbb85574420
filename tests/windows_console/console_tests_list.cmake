# Read by CTest as it starts (through the TEST_INCLUDE_FILES of
# tests/windows/): one test for each test of the host-side console suites,
# which `program` lists, run with `environment`. A program that does not run
# becomes one failing test, so that its tests cannot drop out unseen.
execute_process(COMMAND "${program}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  add_test(windows_console_tests_not_listed "${program}" --gtest_list_tests)
  return()
endif()
# "Suite." on a line of its own, then "  Name" for each of its tests; a
# parameterised test carries a "# GetParam() = ..." comment after its name.
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([A-Za-z0-9_/]+\\.)$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)$" AND NOT suite STREQUAL "")
    set(test "${suite}${CMAKE_MATCH_1}")
    add_test("${test}" "${program}" "--gtest_filter=${test}")
    set_tests_properties("${test}" PROPERTIES
      FIXTURES_REQUIRED wine_server TIMEOUT 300 ENVIRONMENT "${environment}")
  endif()
endforeach()
