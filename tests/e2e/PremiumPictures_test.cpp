/*
 * Draws premium and store views with a software renderer and compares each frame with a reference
 * picture. Each test starts the app with the store available or not, brings one view at a time to
 * a known state and takes its picture. Whatever moves or differs between starts has to be stopped
 * or replaced first, or the frames would not repeat. StartApp comes before the other helpers,
 * because they use the run and the presenter it makes.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/render/SdlRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/sdk/LocalNativeAlerts.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/commerce/bank/BankController.h"
#include "src/commerce/premium/PremiumSubscriptionActivatedAnimation.h"
#include "src/commerce/premium/PremiumSubscriptionFakePurchases.h"
#include "src/commerce/premium/PremiumSubscriptionPlanView.h"
#include "src/commerce/premium/PremiumSubscriptionScreen.h"
#include "src/commerce/store/StoreItem.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UILayers.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/ui/helpers/AppIcons.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Orvane::E2e {
namespace {

// The premium screen, the celebration, the ticker and a coin pack of the store, as pictures on a
// small phone.
class PremiumPicturesTest : public E2eTest {
protected:
    void TearDown() override
    {
        // Taken down in the reverse order of use: the presenter refers to the renderer and to the
        // run's loop, so it goes first. The screen size is shared by the whole process and is
        // restored for the next test.
        presenter.reset();
        renderer.reset();
        E2eTest::TearDown();
        Platform::Screen::Reset();
    }
    // Returns nothing because the ASSERT macros of GoogleTest need a void function.
    void StartApp(bool storeAvailable)
    {
        // Set before the start, so that the app lays itself out at this size, and the renderer
        // below is made with the same width and height.
        Platform::Screen::SetSize(360, 640);
        Startup::AppEnvironment environment =
            AppStart::Environment(dataDir.Path(), backEnd.Root(), backEnd.CommunityRoot());
        // The environment is moved into Start, so the store's user and availability have to be set
        // before that call.
        environment.storeBilling.userId = "pictures-tester";
        environment.storeBilling.available = storeAvailable;
        Start(std::move(environment));
        ASSERT_TRUE(run->FinishStart());
        ASSERT_NE(run->Managers(), nullptr);
        renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
        Platform::FramePresenter::Options options;
        options.followScreen = true;
        presenter = std::make_unique<Platform::FramePresenter>(run->loop, *renderer, options);
    }
    Commerce::BankController& Bank() { return run->Managers()->Resolve<Commerce::BankController>(); }
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    UILayers& Layers() { return run->Managers()->Resolve<UILayers>(); }
    // Settles the app, captures one frame and compares it with the file named after the picture:
    // PremiumScreenLockedPicture is read from tests/e2e/PremiumScreenLockedPicture_reference.png.
    void Picture(const std::string& name)
    {
        run->Settle();
        int w = 0;
        int h = 0;
        const std::vector<std::uint8_t> frame = presenter->Capture(w, h);
        // Four bytes to a pixel: a frame of 360 by 640 has to hold 921600 bytes. An empty or short
        // capture stops here, before the comparison.
        ASSERT_EQ(frame.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        Platform::Testing::ExpectFrameMatchesReference(
            frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/" + name + "_reference.png", name);
    }
    // A coin pack with a discount and a badge, alone on the overlay over a plain page.
    Commerce::StoreItem& Pack()
    {
        // The page is the item's parent and covers the overlay with one opaque colour, so nothing
        // beneath it reaches the picture.
        Platform::Node& page = Layers().Overlay().CreateChild("PackPage");
        page.Transform().FillParent();
        page.AddComponent<Platform::Image>().SetColor(Platform::Color(0.93f, 0.92f, 0.96f, 1));
        auto* item = Platform::TemplateRegistry::Shared().Instantiate<Commerce::StoreItem>(
            Commerce::StoreItem::TemplatePath, &page, true, run->Managers());
        item->GetNode().Transform().SetAnchoredPosition({0, 300});
        item->SetUp(Store::StoreData{"coins_pack_3", "quillora.coins.550", 20, 0, "discount", "store_coins_pack_header",
                                     "store_coins_pack_description"},
                    "shop_screen");
        return *item;
    }
    // The ticker stopped, fully shown, on one buyer: the buyers' order is shuffled at each start.
    void HoldTicker(Commerce::PremiumSubscriptionScreen& screen)
    {
        auto* ticker = screen.GetNode().GetComponentInChildren<Commerce::PremiumSubscriptionFakePurchases>();
        ASSERT_NE(ticker, nullptr);
        // The tweens are killed before the alpha, name and avatar are set; one still running could
        // overwrite them before the capture.
        Platform::Tweens::Kill(ticker);
        const auto& elements = ticker->GetElements();
        elements.canvasGroup->SetAlpha(1);
        elements.nameText->Localize("premium_users_tagline", "user", "Mira");
        elements.avatarImage->SetSprite(UI::AppIcons::Picture(UI::AppIcons::Person, Platform::Color::White(),
                                                              Platform::Color(0.5f, 0.34f, 0.76f, 1)));
    }

    // The renderer is declared before the presenter that refers to it, so it also outlives it when
    // the fixture is destroyed.
    std::unique_ptr<Platform::SdlRenderer> renderer;
    std::unique_ptr<Platform::FramePresenter> presenter;
};

TEST_F(PremiumPicturesTest, WithoutTheStoreThePlansAndThePackKeepLoading)
{
    StartApp(false);
    // With the store unavailable the bank has already failed by the end of the start, so nothing
    // has to be waited for here.
    ASSERT_EQ(Bank().Status(), Commerce::BankController::StatusType::Failed);
    auto* screen = Screens().CreateScreen<Commerce::PremiumSubscriptionScreen>();
    ASSERT_NE(screen, nullptr);
    run->loop.RunFrames(3);
    EXPECT_FALSE(screen->IsUnlocked());
    HoldTicker(*screen);
    Picture("PremiumScreenLockedPicture");
    // The premium screen is closed and the app settled before the pack is made, so that the second
    // picture holds the pack alone.
    Screens().CloseScreensExceptMain();
    run->Settle();
    Commerce::StoreItem& item = Pack();
    run->loop.RunFrames(2);
    // The loading group still showing is how an item without a price is told from a priced one;
    // the other test waits for the same node to be switched off.
    EXPECT_TRUE(item.GetElements().loadingGroup->GetNode().ActiveSelf());
    Picture("StoreItemLoadingPicture");
}

TEST_F(PremiumPicturesTest, ReadyPlansAPricedPackAndTheCelebration)
{
    StartApp(true);
    Platform::Task<bool> ready = Bank().WaitForStatusReady({});
    ASSERT_TRUE(run->WaitFor(ready));
    auto* screen = Screens().CreateScreen<Commerce::PremiumSubscriptionScreen>();
    ASSERT_NE(screen, nullptr);
    // The bank being ready is not enough for the picture: the plans have to be ready one by one
    // and the screen unlocked. The first plan that is not ready ends the check for that round.
    ASSERT_TRUE(run->WaitUntil([&] {
        for (auto* plan : screen->GetViews().planViews)
            if (!plan->IsReady())
                return false;
        return screen->IsUnlocked();
    }));
    HoldTicker(*screen);
    Picture("PremiumScreenReadyPicture");
    Screens().CloseScreensExceptMain();
    run->Settle();

    // Pack returns a reference to a live node's component; it must not be used after the Destroy
    // call below.
    Commerce::StoreItem& item = Pack();
    ASSERT_TRUE(run->WaitUntil([&] { return !item.GetElements().loadingGroup->GetNode().ActiveSelf(); }));
    Picture("StoreItemPricedPicture");
    // The celebration over the same plain page, not over the feed's covers still arriving.
    item.GetNode().Destroy();

    auto* celebration =
        Platform::TemplateRegistry::Shared().Instantiate<Commerce::PremiumSubscriptionActivatedAnimation>(
            Commerce::PremiumSubscriptionActivatedAnimation::TemplatePath, &Layers().AnimationLayer(), true,
            run->Managers());
    ASSERT_NE(celebration, nullptr);
    celebration->Init(false);
    // Faded in and holding.
    run->loop.Advance(500);
    run->loop.RunFrames(2);
    // Held by hand as the ticker is: with its tweens killed and the alpha at 1, the celebration
    // cannot fade while Picture settles the app.
    Platform::Tweens::Kill(celebration);
    celebration->GetElements().canvasGroup->SetAlpha(1);
    Picture("PremiumCelebrationPicture");
}

} // namespace
} // namespace Orvane::E2e
