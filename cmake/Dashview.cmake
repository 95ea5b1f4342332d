# One static library per source folder; its sources are every .cpp/.h in the folder.
function(dashview_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    # A folder whose code has not been written yet still names its dependencies.
    add_library(dashview_${name} INTERFACE)
    target_include_directories(dashview_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(dashview_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(dashview_${name} STATIC ${sources})
  target_include_directories(dashview_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(dashview_${name} PUBLIC ${ARG_DEPS})
endfunction()

# One GoogleTest executable per test folder. QT tests get a QApplication (offscreen unless
# the environment names another platform); GL tests keep the X display of xvfb-run.
function(dashview_test name)
  cmake_parse_arguments(ARG "QT;GL" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} dashview_testsupport GTest::gtest GTest::gmock)
  if(ARG_QT OR ARG_GL)
    target_link_libraries(test_${name} PRIVATE dashview_testmain_qt)
  else()
    target_link_libraries(test_${name} PRIVATE GTest::gtest_main)
  endif()
  set(env "DASHVIEW_SOURCE_DIR=${PROJECT_SOURCE_DIR};DASHVIEW_BINARY_DIR=${PROJECT_BINARY_DIR};SDL_AUDIODRIVER=dummy")
  if(NOT ARG_GL)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
