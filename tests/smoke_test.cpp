/*
 * Passes once the GoogleTest binary builds and starts, exercising no app code.
 */
#include <gtest/gtest.h>

TEST(Smoke, BuildRuns) { EXPECT_EQ(1 + 1, 2); }
