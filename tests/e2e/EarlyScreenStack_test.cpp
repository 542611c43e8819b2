#include "tests/e2e/E2eTest_testsupport.h"

#include "src/screens/EarlyScreenManager.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/ScreenManager.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

using EarlyScreenStackTest = E2eTest;

// The start-up stack serves where a screen stack is asked for before the regular phase; the
// regular one takes over under the managers.
TEST_F(EarlyScreenStackTest, TheEarlyScreenStackIsBoundUnderItsInterface)
{
    StartSignedIn();
    EXPECT_EQ(&run->Early().Resolve<IScreenManager>(), static_cast<IScreenManager*>(&run->Get<EarlyScreenManager>()));
    EXPECT_EQ(&run->Managers()->Resolve<IScreenManager>(),
              static_cast<IScreenManager*>(&run->Managers()->Resolve<ScreenManager>()));
}

} // namespace
} // namespace Orvane::E2e
