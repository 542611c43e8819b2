/*
 * Draws both unlock popups with the software renderer and compares the frames with stored
 * reference pictures. A strip popup test sets the rig's access answers before it opens the popup,
 * because the popup reads them while it is set up. ExpectPicture then settles the popup, captures
 * one frame and compares it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/SdlRenderer.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/scene/Screen.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/backend/records/BalancesData.h"
#include "src/commerce/UnlockPopupRig_testsupport.h"

namespace Orvane::Commerce::Testing {
namespace {

// A third of the 1080 unit canvas width, so the 960 unit panel comes out 320 pixels wide.
constexpr int PictureWidth = 360;
constexpr int PictureHeight = 640;

// The unlock popups on a phone-sized headless canvas, in English.
class UnlockPopupsPicture : public ::testing::Test {
protected:
    UnlockPopupsPicture()
    {
        // The size comes first, so that the canvas and the presenter, which follows the screen,
        // start at 360 by 640.
        Platform::Screen::SetSize(PictureWidth, PictureHeight);
        rig = std::make_unique<UnlockPopupRig>();
        rig->t.UseAppCanvas();
        presenter = std::make_unique<Platform::FramePresenter>(rig->t.loop, *renderer, [] {
            Platform::FramePresenter::Options options;
            options.followScreen = true;
            return options;
        }());
        // A page behind the popup, as the reader would be.
        rig->t.templates.Register("Screens/ShopScreen", [this](Platform::Node& root) {
            root.SetName("page");
            root.Transform().FillParent();
            root.AddComponent<Orvane::Testing::ShopScreen>().journal = &rig->t.journal;
            root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.93f, 0.9f, 0.86f));
        });
        rig->t.Open<Orvane::Testing::ShopScreen>("page");
        // The waiting line shows hours of the day: 5 hours 40 minutes gives 5, and 26 hours would
        // give 2.
        rig->access.waits = {{"daily", TimeSpan::FromMinutes(5 * 60 + 40)}, {"ad", TimeSpan::FromHours(26)}};
    }
    ~UnlockPopupsPicture() override
    {
        // The presenter was given the rig's loop, so it goes before the rig. The screen size is
        // global and is reset for later tests.
        presenter.reset();
        rig.reset();
        Platform::Screen::Reset();
    }

    void ExpectPicture(const std::string& name)
    {
        rig->Settle();
        int w = 0, h = 0;
        const std::vector<std::uint8_t> frame = presenter->Capture(w, h);
        // A failed assertion leaves only this helper, before a frame of the wrong size is
        // compared.
        ASSERT_EQ(w, PictureWidth);
        ASSERT_EQ(h, PictureHeight);
        const std::string path = std::string(QUILLORA_SOURCE_DIR) + "/src/commerce/" + name + "_reference.png";
        Platform::Testing::ExpectFrameMatchesReference(frame, PictureWidth, PictureHeight, path, name);
    }
    static std::shared_ptr<Protocol::ToonAccessData> Record()
    {
        auto record = UnlockPopupRig::Access();
        record->dailyPassTtl = 72;
        record->adPassTtl = 24;
        return record;
    }

    std::unique_ptr<Platform::SdlRenderer> renderer = Platform::SdlRenderer::Software(PictureWidth, PictureHeight);
    std::unique_ptr<UnlockPopupRig> rig;
    std::unique_ptr<Platform::FramePresenter> presenter;
};

TEST_F(UnlockPopupsPicture, CoinsAndDailyPass)
{
    rig->access.dailyOffered = true;
    rig->access.dailyUsable = true;
    ASSERT_NE(rig->Open(Record()), nullptr);
    ExpectPicture("UnlockStripPopupDailyPassPicture");
}

TEST_F(UnlockPopupsPicture, AdPass)
{
    // The daily pass is waiting and gives way to the usable ad pass, whose counter starts with the
    // balance of 3.
    rig->access.dailyOffered = true;
    rig->access.adOffered = true;
    rig->access.adUsable = true;
    Protocol::BalancesData balances;
    balances.coinsBalance = 0;
    balances.adPassBalance = 3;
    rig->profile.UpdateBalance(&balances);
    ASSERT_NE(rig->Open(Record()), nullptr);
    ExpectPicture("UnlockStripPopupAdPassPicture");
}

TEST_F(UnlockPopupsPicture, PassWaiting)
{
    // Neither pass is usable, so the daily button stays, disabled, and keeps the ad one hidden.
    rig->access.dailyOffered = true;
    rig->access.adOffered = true;
    ASSERT_NE(rig->Open(Record()), nullptr);
    ExpectPicture("UnlockStripPopupPassWaitingPicture");
}

TEST_F(UnlockPopupsPicture, UnlockAll)
{
    auto* popup = rig->t.screens.CreateScreen<UnlockAllEpisodesPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init(UnlockPopupRig::Episode()->toon, {"en", "ru"}, Record());
    ExpectPicture("UnlockAllEpisodesPopupPicture");
}

} // namespace
} // namespace Orvane::Commerce::Testing
