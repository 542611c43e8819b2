#include "tests/e2e/E2eTest_testsupport.h"

#include "app/startup/AppPhases.h"
#include "platform/scene/Screen.h"
#include "platform/window/FramePresenter.h"
#include "src/discovery/MainScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UniversalPopup.h"
#include "src/ui/LoadableImage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Orvane::E2e {
namespace {

// A screen that shows what it showed a frame ago must not be drawn again: with the whole
// screen redrawn by the software renderer, an idle screen would cost as much as a busy one.
class IdleFramesTest : public PictureE2eTest {
protected:
    void SetUp() override { Platform::Screen::SetSize(360, 640); }

    // Draws made in `frames` frames once every move and fade on the screen has ended (a move
    // may start in the frame that ends the one before it) and what was loading has come in:
    // a screen that keeps drawing never gets that far.
    std::uint64_t DrawsWhileIdle(int frames = 120)
    {
        for (int settle = 0; settle < 3; ++settle) {
            run->loop.Advance(6000);
            run->loop.RunFrames(2);
        }
        std::uint64_t drawn = presenter->DrawnFrames();
        int quiet = 0;
        EXPECT_TRUE(run->WaitUntil([&] {
            quiet = presenter->DrawnFrames() == drawn ? quiet + 1 : 0;
            drawn = presenter->DrawnFrames();
            return quiet >= 100;
        }));
        const std::uint64_t before = presenter->DrawnFrames();
        run->loop.RunFrames(frames);
        return presenter->DrawnFrames() - before;
    }
};

TEST_F(IdleFramesTest, TheTermsPopupOverTheLoadingScreenIsDrawnOnce)
{
    Start();
    AttachPresenter();
    ASSERT_TRUE(run->WaitUntil([&] { return run->TermsPopup() != nullptr; }));
    EXPECT_LE(DrawsWhileIdle(), 1u);
    EXPECT_NE(run->TermsPopup(), nullptr);
}

TEST_F(IdleFramesTest, TheMainScreenIsDrawnOnce)
{
    Start();
    AttachPresenter();
    ASSERT_TRUE(run->FinishStart());
    ASSERT_TRUE(run->WaitUntil([&] { return Startup::IsFirstScreenShown(&run->Early()); }));
    // The home feed's top carousel turns by itself; the library tab stands still.
    auto* main = dynamic_cast<Discovery::MainScreen*>(run->Managers()->Resolve<ScreenManager>().Screens().front());
    ASSERT_NE(main, nullptr);
    // Selected again until it stays: the tab bar puts its first tab up when it starts.
    for (int attempt = 0; attempt < 5 && main->SelectedTab() != Discovery::MainScreen::Tab::MyLibrary; ++attempt) {
        main->SelectTab(Discovery::MainScreen::Tab::MyLibrary, false);
        run->loop.RunFrames(2);
    }
    ASSERT_EQ(main->SelectedTab(), Discovery::MainScreen::Tab::MyLibrary);
    // Its lists' covers come in first: a picture arriving is a frame to draw.
    ASSERT_TRUE(run->WaitUntil([&] {
        for (const auto& root : run->scene.Roots())
            for (auto* image : root->GetComponentsInChildren<UI::LoadableImage>())
                if (image->GetNode().ActiveInHierarchy() && !image->Url().empty() && !image->IsLoaded())
                    return false;
        return true;
    }));
    run->Settle();
    // On a busy machine the answers of the services that start with the app still come in
    // and draw; a screen that keeps drawing fails every window.
    std::uint64_t draws = DrawsWhileIdle();
    for (int window = 1; window < 4 && draws > 1; ++window)
        draws = std::min(draws, DrawsWhileIdle());
    EXPECT_LE(draws, 1u);
}

} // namespace
} // namespace Orvane::E2e
