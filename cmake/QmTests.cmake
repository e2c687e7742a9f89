include(GoogleTest)

# One test program per area: every test_*.cpp in the folder, linked with the given libraries.
function(qm_add_test_area area)
  file(GLOB _srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT _srcs)
    return()
  endif()
  set(_target "test_${area}")
  add_executable(${_target} ${_srcs})
  set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  # gtest_main gives main() to areas that do not bring their own (theirs wins at link time).
  target_include_directories(${_target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${_target} PRIVATE ${ARGN} GTest::gtest_main GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(${_target} PRIVATE
    QM_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    QM_BIN_DIR="${QM_BIN_DIR}")
  set(_propriedades ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  if(area STREQUAL "shell")
    # The program's tests run the real program, whose analyses share the response file in the
    # program folder: they take turns.
    list(APPEND _propriedades RESOURCE_LOCK pasta_programa)
  endif()
  gtest_discover_tests(${_target}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    PROPERTIES ${_propriedades}
    DISCOVERY_TIMEOUT 60)
endfunction()
