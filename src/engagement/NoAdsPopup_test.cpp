/*
 * Drives the popup through a screen stack on a software renderer: one test checks its analytics,
 * its button and its closing, the other compares a captured frame with a stored picture. The
 * fixture registers the templates, opens a page and builds the presenter; each test then creates
 * the popup and calls Settle before it looks at the result.
 */
#include "src/engagement/NoAdsPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/SdlRenderer.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Image.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"
#include "src/screens/ScreenStackFixture_testsupport.h"

namespace Orvane::Engagement {
namespace {

constexpr int NoAdsWidth = 360;
constexpr int NoAdsHeight = 640;

std::string NoAdsBuiltInTexts()
{
    // Binary mode keeps the file's bytes as they are. A file that cannot be opened gives an empty
    // string here, not an error.
    std::ifstream in(std::string(QUILLORA_SOURCE_DIR) + "/resources/Localization/localization.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The no-ads popup over a page, in English, on a phone-sized headless canvas.
class NoAdsPopupTest : public ::testing::Test {
protected:
    NoAdsPopupTest()
    {
        // The screen size is static state, so it is set before the fixture sets up its canvas, and
        // to the same size as the renderer.
        Platform::Screen::SetSize(NoAdsWidth, NoAdsHeight);
        t = std::make_unique<Orvane::Testing::ScreenStackFixture>();
        t->UseAppCanvas();
        NoAdsPopup::RegisterTemplate(t->templates);
        UniversalPopup::RegisterTemplate(t->templates);
        t->templates.Register("Screens/ShopScreen", [this](Platform::Node& root) {
            root.SetName("page");
            root.Transform().FillParent();
            root.AddComponent<Orvane::Testing::ShopScreen>().journal = &t->journal;
            root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.93f, 0.9f, 0.86f));
        });
        t->Open<Orvane::Testing::ShopScreen>("page");
        presenter = std::make_unique<Platform::FramePresenter>(t->loop, *renderer, [] {
            Platform::FramePresenter::Options options;
            options.followScreen = true;
            return options;
        }());
    }
    ~NoAdsPopupTest() override
    {
        // The presenter was built on the fixture's loop, so it goes before the fixture; the static
        // screen size is reset last.
        presenter.reset();
        t.reset();
        Platform::Screen::Reset();
    }
    void Settle()
    {
        // Advances the loop by 800 in two steps, then runs two more frames, so that the checks and
        // the picture see the popup at rest.
        t->loop.Advance(400);
        t->loop.Advance(400);
        t->loop.RunFrames(2);
    }

    // Declared before texts, which it makes, and therefore destroyed after it.
    Localization::Testing::LocalizationHarness localization{NoAdsBuiltInTexts()};
    std::unique_ptr<Localization::LocalizationManager> texts =
        localization.MakeManager(Platform::SystemLanguage::English);
    std::unique_ptr<Platform::SdlRenderer> renderer = Platform::SdlRenderer::Software(NoAdsWidth, NoAdsHeight);
    std::unique_ptr<Orvane::Testing::ScreenStackFixture> t;
    std::unique_ptr<Platform::FramePresenter> presenter;
};

TEST_F(NoAdsPopupTest, OkClosesItAndTheScreenIsReportedOnce)
{
    // Created by its registry name, as the unlock popup does.
    auto* popup = dynamic_cast<NoAdsPopup*>(t->screens.CreateScreen(NoAdsPopup::ScreenType));
    // The cast also gives null for a screen of another type, so this checks which type the name
    // creates.
    ASSERT_NE(popup, nullptr);
    Settle();
    EXPECT_EQ(std::count(t->journal.begin(), t->journal.end(), "screen_open screen_id=no_ads_popup"), 1);
    // Has to stop the test on failure, because index 0 is read next.
    ASSERT_EQ(popup->Buttons().size(), 1u);
    EXPECT_EQ(popup->Buttons()[0].localizationKey, "ok_btn");
    popup->PressButton(0);
    t->loop.RunFrames(1);
    EXPECT_EQ(t->screens.FindScreen<NoAdsPopup>(), nullptr);
    EXPECT_TRUE(t->errors.empty());
}

TEST_F(NoAdsPopupTest, Picture)
{
    ASSERT_NE(t->screens.CreateScreen<NoAdsPopup>(), nullptr);
    Settle();
    int w = 0, h = 0;
    const std::vector<std::uint8_t> frame = presenter->Capture(w, h);
    // The comparison below is given the constants, not w and h, so a frame of another size must
    // stop here.
    ASSERT_EQ(w, NoAdsWidth);
    ASSERT_EQ(h, NoAdsHeight);
    const std::string path = std::string(QUILLORA_SOURCE_DIR) + "/src/engagement/NoAdsPopupPicture_reference.png";
    Platform::Testing::ExpectFrameMatchesReference(frame, NoAdsWidth, NoAdsHeight, path, "NoAdsPopupPicture");
}

} // namespace
} // namespace Orvane::Engagement
