# Run after a Qt Test program is built: writes one ctest test per test
# function it reports, so that `ctest -R <function>` runs that function alone.
#   -DTEST_EXE=... -DPREFIX=... -DOUT=... [-DPLATFORM=offscreen]
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=${PLATFORM} ${TEST_EXE} -functions
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXE} -functions failed: ${status}")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z_0-9]*\\(\\)" functions "${listing}")
set(script "")
foreach(f IN LISTS functions)
  string(REPLACE "()" "" name "${f}")
  set(test "${PREFIX}.${name}")
  string(APPEND script
    "add_test([=[${test}]=] [=[${TEST_EXE}]=] [=[${name}]=])\n"
    "set_tests_properties([=[${test}]=] PROPERTIES\n"
    "  ENVIRONMENT [=[QT_QPA_PLATFORM=${PLATFORM}]=]\n"
    "  SKIP_REGULAR_EXPRESSION [=[SKIP   : ]=])\n")
endforeach()
file(WRITE "${OUT}" "${script}")
