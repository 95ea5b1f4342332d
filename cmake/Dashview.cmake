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
  if("Qt6::Widgets" IN_LIST ARG_DEPS)
    dashview_precompile(dashview_${name} ${DASHVIEW_PCH_STD} ${DASHVIEW_PCH_QT} ${DASHVIEW_PCH_WIDGETS})
  elseif(ARG_DEPS MATCHES "Qt6::")
    dashview_precompile(dashview_${name} ${DASHVIEW_PCH_STD} ${DASHVIEW_PCH_QT})
  else()
    dashview_precompile(dashview_${name} ${DASHVIEW_PCH_STD})
  endif()
endfunction()

# Headers that most sources of a kind include. Parsing them took most of each compile: a Qt
# or GoogleTest source spent seconds in them before its own first line.
set(DASHVIEW_PCH_STD <algorithm> <atomic> <chrono> <cmath> <cstdint> <cstring> <functional> <map> <memory>
  <mutex> <optional> <string> <string_view> <thread> <vector>)
set(DASHVIEW_PCH_QT <QByteArray> <QDebug> <QDir> <QFile> <QFileInfo> <QLoggingCategory> <QObject> <QString>
  <QStringList> <QTimer> <QUrl>)
set(DASHVIEW_PCH_WIDGETS <QAction> <QApplication> <QImage> <QLabel> <QMenu> <QMessageBox> <QPainter>
  <QPushButton> <QScreen> <QSlider> <QToolButton> <QVBoxLayout> <QWidget>)

function(dashview_precompile target)
  if(DASHVIEW_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# One GoogleTest executable per test folder. QT tests get a QApplication on Qt's offscreen
# platform; GL tests keep the X display of xvfb-run for real OpenGL.
function(dashview_test name)
  cmake_parse_arguments(ARG "QT;GL" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} dashview_testsupport GTest::gtest GTest::gmock)
  # Line tables are all a failing test's backtrace needs; full debug information of the test
  # macros' expansions cost a third of each test's compile.
  target_compile_options(test_${name} PRIVATE -g1)
  # Qt tests get the waits header first; with precompiled headers it leads the precompiled set.
  set(waits ${PROJECT_SOURCE_DIR}/tests/support/QtWaitsInGTest.h)
  if((ARG_GL OR ARG_QT) AND DASHVIEW_PCH)
    dashview_precompile(test_${name} ${waits} <gmock/gmock.h> ${DASHVIEW_PCH_STD} ${DASHVIEW_PCH_QT}
      ${DASHVIEW_PCH_WIDGETS} <QSignalSpy>)
  elseif(ARG_GL OR ARG_QT)
    target_compile_options(test_${name} PRIVATE -include ${waits})
  else()
    dashview_precompile(test_${name} <gtest/gtest.h> <gmock/gmock.h> ${DASHVIEW_PCH_STD})
  endif()
  if(ARG_GL)
    target_link_libraries(test_${name} PRIVATE dashview_testmain_gl)
  elseif(ARG_QT)
    target_link_libraries(test_${name} PRIVATE dashview_testmain_qt)
  else()
    target_link_libraries(test_${name} PRIVATE dashview_testmain)
  endif()
  # GL tests take an X server of their own as they start (tests/support/TestDisplay.h).
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)
endfunction()
