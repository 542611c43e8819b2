#include "tests/e2e/E2eTest_testsupport.h"

#include "src/reader/IReadPageScreenManager.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UILayers.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

class ReaderTeardownTest : public E2eTest { };

// The reader's screens go with the managers container while what they reach still exists: a
// reload, or the end of the app, with a reader open touches no service that is gone (the
// sanitizers would see it).
TEST_F(ReaderTeardownTest, AReloadAndTheEndOfTheAppWithTheReaderOpen)
{
    StartSignedIn();
    for (const char* type : {"comic", "novel"}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(OpenFirstEpisodeOf(type));
        const int loads = run->SceneLoads();
        run->Driver().Reload();
        ASSERT_TRUE(run->WaitUntil([&] { return run->SceneLoads() == loads + 1; }));
        ASSERT_TRUE(run->FinishStart());
        ASSERT_NE(run->Managers(), nullptr);
        EXPECT_FALSE(run->Managers()->Resolve<ScreenManager>().HasScreen<Reader::ReadPageScreen>());
        EXPECT_EQ(run->Get<UILayers>().Screens().ChildCount(), 1u) << "only the new main screen";
    }
    // The app ends with the novel open.
    ASSERT_TRUE(OpenFirstEpisodeOf("novel"));
    run.reset();
}

} // namespace
} // namespace Orvane::E2e
