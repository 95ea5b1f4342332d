/*
 * Runs GoogleTest tests that need no QApplication.
 */
#include "TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    setUpTestEnvironment(false);
    return RUN_ALL_TESTS();
}
