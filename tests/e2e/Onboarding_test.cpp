#include "tests/e2e/E2eTest_testsupport.h"

#include "src/discovery/OnboardingManager.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

using OnboardingTest = E2eTest;

// The titles the app ships for its onboarding are the development back end's.
TEST_F(OnboardingTest, AFreshStartFindsEveryOnboardingTitle)
{
    AppStart& app = Start();
    ASSERT_TRUE(app.FinishStart());
    auto& onboarding = app.Get<Onboarding::OnboardingManager>();
    ASSERT_TRUE(app.WaitFor(onboarding.InitializationTask()));
    EXPECT_TRUE(onboarding.IsLoaded());
    EXPECT_EQ(onboarding.Toons().size(), 4u);
    EXPECT_TRUE(log.EntriesWith("Unable to find the onboarding title").empty());
}

} // namespace
} // namespace Orvane::E2e
