/*
 * Presses the back key through the input driver and checks who received it, using a shared journal
 * that the screens, overlays and web view write to. Each press clears the journal first, so an
 * expected single entry also proves that no other receiver was called. The tests go down the order
 * of precedence, from early popups to the top regular screen.
 */
#include "src/screens/BackButtonHandler.h"

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "src/screens/ScreenStackFixture_testsupport.h"

#include <gtest/gtest.h>

namespace Orvane::Testing {
namespace {

// Stands in for the web view: a test switches it open or shut, and a press leaves it open.
class RecordingWebView : public Ugmc::IWebViewService {
public:
    explicit RecordingWebView(Journal& journal) : _journal(journal) { }
    bool open = false;
    bool IsWebViewOpened() const override { return open; }
    void ProcessBackButtonPress() override { _journal.push_back("web view back"); }

private:
    Journal& _journal;
};

class RecordingOverlay : public IScreenOverlay {
public:
    RecordingOverlay(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) { }
    void OnBackButtonPressed() override { _journal.push_back(_name + " back"); }

private:
    Journal& _journal;
    std::string _name;
};

// The two handlers tick in their container like the app's, and the back key is pressed
// through the engine's input.
class BackKeyTest : public ::testing::Test, public ScreenStackFixture {
protected:
    // The handlers are bound in the order in which they must tick, the early one first.
    BackKeyTest()
    {
        handlers.Bind<EarlyScreensBackButtonHandler>().FromInstance(early);
        handlers.Bind<BackButtonHandler>().FromInstance(regular);
        handlers.Build();
    }
    void PressBack()
    {
        // Drops what opening the screens wrote, so the journal holds only the effects of this
        // press.
        journal.clear();
        input.Back();
    }

    Platform::EventSystem events{loop};
    Platform::TestInputDriver input{loop, events};
    RecordingWebView webView{journal};
    RecordingOverlay older{journal, "older overlay"};
    RecordingOverlay newer{journal, "newer overlay"};
    EarlyScreensBackButtonHandler early{earlyScreens};
    BackButtonHandler regular{screens, earlyScreens, webView};
    // Declared last, so the container goes before the handlers it refers to.
    Platform::Container handlers{&loop};
};

TEST_F(BackKeyTest, AnEarlyPopupTakesTheKeyBeforeAnythingElse)
{
    Open<ShopScreen>("shop");
    webView.open = true;
    regular.AddOverlay(older);
    OpenEarly("early popup");
    PressBack();
    EXPECT_EQ(journal, Journal{"early popup back"});
    // Without a back or close button the popup ignores the key.
    EXPECT_EQ(earlyScreens.Screens().size(), 1u);
    EXPECT_EQ(screens.Screens().size(), 1u);
}

TEST_F(BackKeyTest, OnePressThatClosesTheLastEarlyPopupLeavesTheRegularScreensAlone)
{
    Popup<RateUsFeedbackPopup>("Popups/UniversalPopup", true);
    Open<ShopScreen>("shop");
    ProfileScreen& profile = Open<ProfileScreen>("profile");
    OpenEarly("early popup");
    PressBack();
    EXPECT_TRUE(earlyScreens.Screens().empty());
    // By the time the regular handler ticks, the early stack is empty, so only its check of the
    // frame number keeps the profile open.
    EXPECT_TRUE(screens.HasScreen(profile));
    PressBack();
    EXPECT_FALSE(screens.HasScreen(profile));
}

TEST_F(BackKeyTest, ThenTheWebViewThenTheNewestOverlayThenTheTopScreen)
{
    Open<ShopScreen>("shop");
    ProfileScreen& profile = Open<ProfileScreen>("profile");
    regular.AddOverlay(older);
    regular.AddOverlay(newer);
    // The repeated call must not move the older overlay above the newer one.
    regular.AddOverlay(older);
    webView.open = true;
    PressBack();
    EXPECT_EQ(journal, Journal{"web view back"});

    webView.open = false;
    PressBack();
    EXPECT_EQ(journal, Journal{"newer overlay back"});
    // A press leaves an overlay registered, so it has to be removed for the next one to get its
    // turn.
    regular.RemoveOverlay(newer);
    PressBack();
    EXPECT_EQ(journal, Journal{"older overlay back"});
    regular.RemoveOverlay(older);

    PressBack();
    // Only the first entry is compared, since closing the screen may write more after it.
    EXPECT_EQ(journal.front(), "profile back");
    EXPECT_FALSE(screens.HasScreen(profile));
}

TEST_F(BackKeyTest, APopupClosesOnlyWhenItShowsAUsableButton)
{
    Open<ShopScreen>("shop");
    NoAdsPopup& bare = Open<NoAdsPopup>("bare");
    PressBack();
    EXPECT_TRUE(screens.HasScreen(bare));

    RateUsFeedbackPopup& closable = Open<RateUsFeedbackPopup>("closable");
    // A close button that is present but disabled counts as no button.
    closable.Close()->SetEnabled(false);
    PressBack();
    EXPECT_TRUE(screens.HasScreen(closable));
    closable.Close()->SetEnabled(true);
    PressBack();
    EXPECT_FALSE(screens.HasScreen(closable));
    // The popup underneath becomes the top one but is not closed by the same press.
    EXPECT_TRUE(screens.HasScreen(bare));
}

} // namespace
} // namespace Orvane::Testing
