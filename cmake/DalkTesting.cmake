find_package(GTest REQUIRED)
include(GoogleTest)

# dalk_add_test(NAME target SOURCES ... LIBS ... [OFFSCREEN])
# One GoogleTest binary per folder; every test case becomes a CTest test.
# OFFSCREEN runs the binary on Qt's offscreen platform, so window tests need
# no display.
function(dalk_add_test)
  cmake_parse_arguments(T "OFFSCREEN" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    DALK_TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata")
  set(env "")
  if(T_OFFSCREEN)
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
