# velmora_add_test(NAME <name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable per test file group, registered with CTest and run headless; labelled
# "postgresql" when tests/CMakeLists.txt lists it among those that pass on PostgreSQL too.
function(velmora_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Test)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  # Two time-outs, for a test that hangs rather than one that is slow on a busy machine.
  # QtTest's own watchdog (QTEST_FUNCTION_TIMEOUT, ms) ends a test function that runs too long
  # with a message naming it; Qt 6.4's watchdog may time a data-driven function's rows together,
  # so it bounds a whole function. 10 minutes is many times the slowest functions seen on
  # PostgreSQL at a load of four times the cores (half a minute); QtTest's default, 5 minutes,
  # was once less than a function that built a demo company for each of its rows.
  # ctest's TIMEOUT (s) stays above it by a whole slow test's length, so that a hang late in a
  # test still ends by the watchdog's message rather than by ctest's kill.
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMORA_TEST_BIN=$<TARGET_FILE_DIR:${T_NAME}>;QTEST_FUNCTION_TIMEOUT=600000"
    TIMEOUT 1200)
  if(T_NAME IN_LIST TESTE_POSTGRESQL)
    set_tests_properties(${T_NAME} PROPERTIES LABELS postgresql)
  endif()
endfunction()
