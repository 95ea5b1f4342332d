#include "TestDisplay.h"
#include "TestEnvironment.h"
#include "app/LibraryLeakSuppressions.h"

#include <QApplication>
#include <gtest/gtest.h>

// Widget tests need one QApplication for the whole run; it is made after GoogleTest has
// taken its own flags so that test listing works without a display.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!DASHVIEW_TEST_OFFSCREEN && !testing::GTEST_FLAG(list_tests))
        claimTestDisplay();
    setUpTestEnvironment(DASHVIEW_TEST_OFFSCREEN != 0);
    // As the application runs.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName("dashview-tests");
    QApplication::setApplicationName("dashview-tests");
    return RUN_ALL_TESTS();
}
