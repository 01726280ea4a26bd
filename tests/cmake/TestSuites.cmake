# Registers the test program's suites with CTest, one test per suite: run after every build of
# the test program (cmake -P), it lists the program's tests and writes OUT, which the test
# directory includes. A suite runs as one process with --gtest_filter=Suite.*; a process start
# of the sanitized program costs far more than most tests, so one per test would spend most of
# the run starting programs.
#   -D EXE=test program  -D OUT=file to write  -D WORKDIR=working directory  -D ENV=KEY=VALUE
execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}"
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE status
  TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${EXE} failed (${status}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(script "# Written by tests/cmake/TestSuites.cmake after each build of the test program.\n")
set(count 0)
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot (a typed or parameterised suite
  # carries a "  # TypeParam = ..." comment after it); test lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([==[${suite}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==] ENVIRONMENT [==[${ENV}]==])\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${EXE} lists no test suites")
endif()
file(WRITE "${OUT}.new" "${script}")
file(RENAME "${OUT}.new" "${OUT}")
