/*
 * Draws the counters in four pictures with a software renderer and compares each with a stored
 * reference image. SetUp fixes the screen size and registers the two templates before a test opens
 * anything; the test then brings the counters into the state it wants and calls Capture for the
 * pixels. The fixture's loop is shared with the presenter, so a picture shows the state reached by
 * the steps the test has run.
 */
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Image.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/commerce/AnimationBackground.h"
#include "src/commerce/CountersFixture_testsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvane::Commerce::Testing {
namespace {

// A fifth of the app's canvas.
constexpr int PictureWidth = 216;
constexpr int PictureHeight = 384;

// The macro is wrapped in a std::string because two string literals cannot be joined with +.
// "CounterBlocked" becomes src/commerce/CounterBlocked_reference.png below the source directory.
std::string CountersReference(const std::string& name)
{
    return std::string(QUILLORA_SOURCE_DIR) + "/src/commerce/" + name + "_reference.png";
}

// The counters over a coloured screen and a popup with a white panel, drawn headless on the
// app's canvas.
class CountersPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The members, presenter included, are already built when this runs, as gtest constructs
        // the fixture before it calls SetUp.
        Platform::Screen::SetSize(PictureWidth, PictureHeight);
        UILayers::AddCanvas(*t.layers.Screens().Parent());
        t.templates.Register("Screens/MainScreen", [](Platform::Node& root) {
            root.SetName("Main");
            root.Transform().FillParent();
            root.AddComponent<OpaqueScreen>();
            root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.93f, 0.91f, 0.98f));
            Platform::Node& counter = root.CreateChild("LocalCounter");
            DefaultCurrencyCounter::BuildView(counter, CurrencyType::Coins);
            counter.Transform().SetAnchoredPosition({-40.0f, -40.0f});
        });
        t.templates.Register("Popups/NoAdsPopup", [](Platform::Node& root) {
            root.SetName("Popup");
            root.Transform().FillParent();
            auto& popup = root.AddComponent<PlainPopup>();
            Platform::Node& dim = root.CreateChild("Background");
            dim.Transform().FillParent();
            dim.AddComponent<Platform::Image>().SetColor(Platform::Color(0.0f, 0.0f, 0.0f, 0.6f));
            popup.SetPopupBackground(&dim.AddComponent<Platform::CanvasGroup>());
            Platform::Node& panel = root.CreateChild("Panel");
            Platform::RectTransform& rect = panel.Transform();
            // With both anchors on the same point the size delta is the panel's whole size, not an
            // amount added to the parent's: 900 by 700 units.
            rect.SetAnchorMin({0.5f, 0.5f});
            rect.SetAnchorMax({0.5f, 0.5f});
            rect.SetSizeDelta({900.0f, 700.0f});
            panel.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
        });
    }
    // The screen size is static state that outlives the fixture; without the reset later tests in
    // the process would inherit 216 by 384.
    void TearDown() override { Platform::Screen::Reset(); }

    // Runs one frame first, so changes made since the last step reach the picture. The size starts
    // at zero and is filled in by the presenter.
    std::vector<std::uint8_t> Capture()
    {
        t.loop().RunFrames(1);
        int w = 0;
        int h = 0;
        std::vector<std::uint8_t> frame = presenter.Capture(w, h);
        EXPECT_EQ(w, PictureWidth);
        EXPECT_EQ(h, PictureHeight);
        return frame;
    }

    // The order of these members matters: the presenter takes the loop, the renderer and the
    // options, so it is declared last and destroyed first.
    CountersFixture t;
    std::unique_ptr<Platform::SdlRenderer> renderer = Platform::SdlRenderer::Software(PictureWidth, PictureHeight);
    Platform::FramePresenter::Options options = [] {
        Platform::FramePresenter::Options o;
        o.followScreen = true;
        return o;
    }();
    Platform::FramePresenter presenter{t.loop(), *renderer, options};
};

TEST_F(CountersPicture, TheGlobalCounterStandsAboveAPopup)
{
    t.Open<OpaqueScreen>();
    auto& popup = t.Open<PlainPopup>();
    t.counters->RequestGlobalCounter(CurrencyType::Coins, popup, true);
    // These stop the test before the comparison, so a counter in the wrong state is reported as
    // such and not as a picture mismatch.
    ASSERT_TRUE(t.Global().IsVisible());
    ASSERT_TRUE(t.GlobalOnFront());
    Platform::Testing::ExpectFrameMatchesReference(
        Capture(), PictureWidth, PictureHeight, CountersReference("GlobalCounterOverPopup"), "GlobalCounterOverPopup");
}

TEST_F(CountersPicture, ATrailInFlightWithItsAmountPanel)
{
    t.Open<OpaqueScreen>();
    t.wallet.amounts[CurrencyType::Coins] = 130;
    // Both calls below pass this variable's address, so the change of -30 and its reset name the
    // same owner.
    const int owner = 0;
    t.counters->ModifyDisplayValue(CurrencyType::Coins, -30, &owner, true);
    t.counters->ResetModifiedDisplayValue(CurrencyType::Coins, &owner, false);
    t.counters->AnimateTrail(
        CurrencyType::Coins, 30, [] {}, {}, true);
    // Twenty steps of 20 make 400 in all, taken in small steps so the trail plays through its
    // stages instead of jumping.
    for (int ms = 0; ms < 400; ms += 20)
        t.loop().Advance(20);
    // Guards the moment of the picture: with fewer than five coins alive it would not show the
    // trail in flight.
    ASSERT_GE(t.FlyersAlive(), 5);
    Platform::Testing::ExpectFrameMatchesReference(Capture(), PictureWidth, PictureHeight,
                                                   CountersReference("CoinTrailInFlight"), "CoinTrailInFlight");
}

TEST_F(CountersPicture, AScreensCounterShowsItsPlusSignUnlessBlocked)
{
    auto& screen = t.Open<OpaqueScreen>();
    t.loop().Advance(20);
    Platform::Testing::ExpectFrameMatchesReference(Capture(), PictureWidth, PictureHeight,
                                                   CountersReference("CounterWithPlusSign"), "CounterWithPlusSign");
    // Apart from the frame Capture runs, this request is all that separates the two pictures, so
    // their difference is the effect of the block.
    t.counters->RequestInteractivity(CurrencyType::Coins, screen, CounterInteractivity::BlockAll);
    Platform::Testing::ExpectFrameMatchesReference(Capture(), PictureWidth, PictureHeight,
                                                   CountersReference("CounterBlocked"), "CounterBlocked");
}

} // namespace
} // namespace Orvane::Commerce::Testing
