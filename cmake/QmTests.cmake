include(GoogleTest)

# A test program whose every test gets folders of its own, its temporary files and gtest's
# captured streams in them (tests/ConfiguracaoPropria.cpp, which says why the two wraps).
function(qm_pasta_propria target)
  target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/ConfiguracaoPropria.cpp")
  target_link_options(${target} PRIVATE "LINKER:--wrap=mkstemp" "LINKER:--wrap=tmpfile")
endfunction()

# One test program per area: every test_*.cpp in the folder, linked with the given libraries.
function(qm_add_test_area area)
  file(GLOB _srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT _srcs)
    return()
  endif()
  set(_target "test_${area}")
  add_executable(${_target} ${_srcs})
  qm_pasta_propria(${_target})
  set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  # gtest_main gives main() to areas that do not bring their own (theirs wins at link time).
  target_include_directories(${_target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${_target} PRIVATE ${ARGN} GTest::gtest_main GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(${_target} PRIVATE
    QM_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    QM_BIN_DIR="${QM_BIN_DIR}")
  # One value per property: a list here would be read as more property names.
  set(_propriedades ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "LC_ALL=set:C.UTF-8")
  gtest_discover_tests(${_target}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    PROPERTIES ${_propriedades}
    DISCOVERY_TIMEOUT 60)
  # The tests that have LibreOffice lay a document out (tests/ConversorSoffice.h) carry
  # "LibreOffice" in their names. They share one lock, so none spends its own time limit waiting
  # for another's conversion, and have a limit that a heavily loaded machine meets: one
  # conversion took 273 s at a load of 70. Read by ctest after the discovered tests.
  set(_travas "${CMAKE_CURRENT_BINARY_DIR}/${_target}_travas.cmake")
  file(WRITE "${_travas}"
    "foreach(_teste IN LISTS ${_target}_TESTS)\n"
    "  if(_teste MATCHES \"LibreOffice\")\n"
    "    set_tests_properties(\"\${_teste}\" PROPERTIES RESOURCE_LOCK soffice TIMEOUT 1800)\n"
    "  endif()\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_travas}")
endfunction()
