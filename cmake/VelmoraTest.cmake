# velmora_add_test(NAME <name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable per test file group, registered with CTest and run headless; labelled
# "postgresql" when tests/CMakeLists.txt lists it among those that pass on PostgreSQL too.
function(velmora_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Test)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  # The time-out leaves room for the PostgreSQL pass on a busy machine, where a test that makes a
  # database per case takes minutes.
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMORA_TEST_BIN=$<TARGET_FILE_DIR:${T_NAME}>"
    TIMEOUT 900)
  if(T_NAME IN_LIST TESTE_POSTGRESQL)
    set_tests_properties(${T_NAME} PROPERTIES LABELS postgresql)
  endif()
endfunction()
