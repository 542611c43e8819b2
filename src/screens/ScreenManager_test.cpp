/*
 * Drives the screen manager through opening, closing, reordering and bulk closing, and checks what
 * the screens and listeners observe. Screens and the manager's event subscriptions write to one
 * journal, so a test can compare the order of events across them. Time passes only when a test
 * advances the loop, which lets fades be sampled at exact moments. Expected failures are read from
 * the collected error messages. Tests often clear the journal after their setup so that only the
 * step under test is compared.
 */
#include "src/screens/ScreenManager.h"

#include "platform/tween/Easing.h"
#include "src/screens/ScreenInstaller.h"
#include "src/screens/ScreenStackFixture_testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Orvane::Testing {
namespace {

class ScreenManagerTest : public ::testing::Test, public ScreenStackFixture {
protected:
    ScreenManagerTest()
    {
        // Both subscriptions append to the journal the screens write to, which makes the position
        // of a manager event among screen events testable.
        changed = screens.OnScreensStackChanged().Subscribe([this] { journal.push_back("stack changed"); });
        activated = screens.OnScreenActivated().Subscribe(
            [this](BaseScreen& s) { journal.push_back("screen activated " + s.GetNode().Name()); });
    }

    // Both flags must be set: a screen that is interactable but lets raycasts through does not
    // count as taking input.
    static bool TakesInput(const BaseScreen& screen)
    {
        return screen.CanvasGroup()->Interactable() && screen.CanvasGroup()->BlocksRaycasts();
    }
    // Several tests expect exactly 1 here, meaning that the screens under the top one are asleep.
    int AwakeCount() const
    {
        const auto& all = screens.Screens();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](BaseScreen* s) { return !s->IsSleeping(); }));
    }

    // Members of the derived fixture are destroyed before its bases, so these subscriptions go
    // before the screen manager they listen to.
    Platform::Subscription changed;
    Platform::Subscription activated;
};

// The loop is not advanced, so full alpha and input must already be there when the call returns;
// the first screen has no fade to wait for.
TEST_F(ScreenManagerTest, FirstScreenIsShownInTheSameFrame)
{
    ShopScreen& shop = Open<ShopScreen>("shop");
    EXPECT_FLOAT_EQ(shop.CanvasGroup()->Alpha(), 1.0f);
    EXPECT_TRUE(TakesInput(shop));
    EXPECT_TRUE(shop.IsFullscreenOpaque());
    EXPECT_TRUE(shop.HasFocus());
    EXPECT_EQ(&shop.GetNode().Transform(), &shop.GetNode().Transform());
    EXPECT_EQ(shop.GetNode().Parent(), &layers.Screens());
    EXPECT_EQ(shop.TypeName(), "ShopScreen");
}

// A plain TEST, because each case builds its own ScreenStackFixture and must start with an empty
// stack and a loop at rest.
TEST(ScreenManagerFades, FadeInDependsOnWhatLiesBelow)
{
    struct Sample {
        double afterMs; // since the screen was opened
        float alpha;
        float background; // -1: no background
    };
    struct Case {
        const char* name;
        std::function<BaseScreen&(ScreenStackFixture&)> open;
        std::vector<Sample> samples;
    };
    // The background over a lower popup runs for 200 ms without delay, so at 100 ms it is halfway.
    // By the usual out-quint formula that is 1 - 0.5^5 = 0.96875, while the popup itself is still
    // at 0.
    const float outQuintHalf = Platform::Easing::Evaluate(Platform::Ease::OutQuint, 0.5f);
    const std::vector<Case> cases{
        {"popup over a full screen: 0.2 s at once, background linear",
         [](ScreenStackFixture& t) -> BaseScreen& {
             t.Open<ShopScreen>("shop");
             return t.Open<NoAdsPopup>("popup");
         },
         {{0, 0.0f, 0.0f}, {100, 0.5f, 0.5f}, {200, 1.0f, 1.0f}}},
        {"popup over a popup: 0.1 s after 0.1 s, background out-quint",
         [](ScreenStackFixture& t) -> BaseScreen& {
             t.Open<ShopScreen>("shop");
             t.Open<NoAdsPopup>("lower");
             // Lets the lower popup finish its 200 ms fade, so the upper one opens over a fully
             // shown popup.
             t.loop.Advance(300);
             return t.Open<RateUsPopup>("upper");
         },
         {{100, 0.0f, outQuintHalf}, {150, 0.5f, -1}, {200, 1.0f, 1.0f}}},
        {"full screen over a full screen: 0.1 s after 0.1 s",
         [](ScreenStackFixture& t) -> BaseScreen& {
             t.Open<ShopScreen>("shop");
             return t.Open<ProfileScreen>("profile");
         },
         {{0, 0.0f, -1}, {100, 0.0f, -1}, {150, 0.5f, -1}, {200, 1.0f, -1}}},
        {"full screen over a popup: 0.1 s after 0.1 s",
         [](ScreenStackFixture& t) -> BaseScreen& {
             t.Open<ShopScreen>("shop");
             t.Open<NoAdsPopup>("popup");
             return t.Open<ProfileScreen>("profile");
         },
         {{100, 0.0f, -1}, {150, 0.5f, -1}, {200, 1.0f, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenStackFixture t;
        BaseScreen& screen = c.open(t);
        // Sample times count from the opening, but Advance takes a step, so the loop advances by
        // the difference: samples at 100, 150 and 200 give steps of 100, 50 and 50.
        double now = 0;
        for (const Sample& s : c.samples) {
            // A sample at 0 is checked without advancing, which catches a wrong starting value.
            if (s.afterMs > now)
                t.loop.Advance(s.afterMs - now);
            now = s.afterMs;
            EXPECT_NEAR(screen.CanvasGroup()->Alpha(), s.alpha, 1e-4) << "at " << s.afterMs;
            if (s.background >= 0) {
                EXPECT_NEAR(static_cast<NoAdsPopup&>(screen).Background()->Alpha(), s.background, 1e-4)
                    << "at " << s.afterMs;
            }
        }
        EXPECT_TRUE(screen.CanvasGroup()->Interactable());
    }
}

// The full screen below a popup goes to sleep and loses input and focus, yet keeps its alpha and
// stays active, because it can still be seen around the popup. The 300 ms wait outlasts the
// popup's 200 ms fade.
TEST_F(ScreenManagerTest, PopupOverAFullScreenLeavesItVisibleWithoutInput)
{
    ShopScreen& shop = Open<ShopScreen>("shop");
    NoAdsPopup& popup = Open<NoAdsPopup>("popup");
    loop.Advance(300);
    EXPECT_TRUE(shop.IsSleeping());
    EXPECT_TRUE(shop.IsVisible());
    EXPECT_FLOAT_EQ(shop.CanvasGroup()->Alpha(), 1.0f);
    EXPECT_TRUE(shop.GetNode().ActiveSelf());
    EXPECT_FALSE(TakesInput(shop));
    EXPECT_FALSE(shop.HasFocus());
    EXPECT_FALSE(popup.IsSleeping());
    EXPECT_TRUE(popup.HasFocus());
    EXPECT_FALSE(popup.IsFullscreenOpaque());
    EXPECT_TRUE(screens.HasActivePopups());
}

TEST_F(ScreenManagerTest, PopupOverAPopupHidesTheLowerOneAndWakesItAgainOnClose)
{
    ShopScreen& shop = Open<ShopScreen>("shop");
    NoAdsPopup& lower = Open<NoAdsPopup>("lower");
    loop.Advance(300);
    RateUsPopup& upper = Open<RateUsPopup>("upper");
    // 100 ms is enough to hide the lower popup completely and deactivate its node, while the shop
    // two levels down remains visible.
    loop.Advance(100);
    EXPECT_TRUE(lower.IsSleeping());
    EXPECT_FALSE(lower.IsVisible());
    EXPECT_FLOAT_EQ(lower.CanvasGroup()->Alpha(), 0.0f);
    EXPECT_FALSE(lower.GetNode().ActiveSelf());
    EXPECT_TRUE(shop.IsVisible());
    EXPECT_TRUE(shop.GetNode().ActiveSelf());
    EXPECT_FLOAT_EQ(shop.CanvasGroup()->Alpha(), 1.0f);
    EXPECT_EQ(AwakeCount(), 1);

    // Waking happens within the close call: the node is active and focused at once, though its
    // alpha is still 0. It then takes 100 ms of waiting and 100 ms of fading to reach 1.
    upper.CloseScreen();
    EXPECT_TRUE(lower.GetNode().ActiveSelf());
    EXPECT_FALSE(lower.IsSleeping());
    EXPECT_TRUE(lower.HasFocus());
    loop.Advance(100);
    EXPECT_FLOAT_EQ(lower.CanvasGroup()->Alpha(), 0.0f); // the show animation waits 0.1 s
    loop.Advance(100);
    EXPECT_FLOAT_EQ(lower.CanvasGroup()->Alpha(), 1.0f);
    EXPECT_TRUE(TakesInput(lower));
}

TEST_F(ScreenManagerTest, FullScreenOverAnythingPutsEverythingBelowAsleepAndHidden)
{
    ShopScreen& shop = Open<ShopScreen>("shop");
    NoAdsPopup& popup = Open<NoAdsPopup>("popup");
    loop.Advance(300);
    ProfileScreen& profile = Open<ProfileScreen>("profile");
    // Sleep takes effect at once, before any time has passed; the fade and the deactivation of the
    // nodes follow later.
    EXPECT_EQ(AwakeCount(), 1);
    for (BaseScreen* below : {static_cast<BaseScreen*>(&shop), static_cast<BaseScreen*>(&popup)}) {
        EXPECT_TRUE(below->IsSleeping());
        EXPECT_FALSE(below->IsVisible());
    }
    // The one directly below fades out while the new one waits to fade in.
    loop.Advance(50);
    // Halfway through a 100 ms fade-out the popup is at 0.5, and the new screen is still within
    // its own 100 ms delay.
    EXPECT_NEAR(popup.CanvasGroup()->Alpha(), 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(profile.CanvasGroup()->Alpha(), 0.0f);
    // Brings the total to 200 ms, the end of the delay plus the fade-in, when the new screen is
    // opaque and the nodes below are inactive.
    loop.Advance(150);
    EXPECT_FALSE(shop.GetNode().ActiveSelf());
    EXPECT_FALSE(popup.GetNode().ActiveSelf());
    EXPECT_TRUE(profile.IsFullscreenOpaque());
    EXPECT_FALSE(screens.HasActivePopups());
}

TEST_F(ScreenManagerTest, PushAndCloseRaiseTheirEventsInOrder)
{
    Open<ShopScreen>("shop");
    journal.clear();
    ProfileScreen& profile = Open<ProfileScreen>("profile");
    // The new screen is activated and focused before the old one loses focus and sleeps. The
    // manager's own events come last, so their listeners see a settled stack.
    EXPECT_EQ(journal, (Journal{"profile activated", "profile focus enter", "screen_open screen_id=screens/profile",
                                "shop focus leave", "shop sleep hidden", "stack changed", "screen activated profile"}));

    // Finishes the fade-in, so that the alpha is 1 when the close begins and the check in the
    // close handler has a definite value.
    loop.Advance(300);
    journal.clear();
    bool closedBeforeHide = false;
    // Reads the alpha while the close event is raised; 1 shows that listeners run before the
    // fade-out has changed anything.
    Platform::Subscription onClose =
        profile.OnClose().Subscribe([&] { closedBeforeHide = profile.CanvasGroup()->Alpha() == 1.0f; });
    Platform::Task<bool> closed = profile.ClosedAsync();
    profile.CloseScreen();
    EXPECT_TRUE(closedBeforeHide);
    // On closing, the leaving screen's events come first and the one below then wakes and gains
    // focus. The stack change is again raised last.
    EXPECT_EQ(journal, (Journal{"profile focus leave", "profile close", "shop wake", "shop focus enter",
                                "screen_open screen_id=screens/shop", "stack changed"}));
    EXPECT_EQ(screens.PreviousScreenAnalyticsId(), "screens/profile");
    // The close task waits for the fade-out. At 50 ms the alpha is 0.5 and the task is pending; at
    // 110 ms the 100 ms fade is over and the task has completed with true.
    loop.Advance(50);
    EXPECT_FALSE(closed.IsCompleted());
    EXPECT_NEAR(profile.CanvasGroup()->Alpha(), 0.5f, 1e-4);
    loop.Advance(60);
    ASSERT_TRUE(closed.IsCompleted());
    EXPECT_TRUE(closed.GetResult());
}

// The shop already has alpha 0 under the profile, so there is no fade-out to wait for and the task
// completes without the loop advancing.
TEST_F(ScreenManagerTest, ClosingAHiddenSleepingScreenDestroysItAtOnce)
{
    ShopScreen& shop = Open<ShopScreen>("shop");
    Open<ProfileScreen>("profile");
    loop.Advance(300);
    ASSERT_FLOAT_EQ(shop.CanvasGroup()->Alpha(), 0.0f);
    Platform::Task<bool> closed = shop.ClosedAsync();
    screens.CloseScreen(shop, false, true);
    EXPECT_TRUE(closed.IsCompleted());
    EXPECT_FALSE(screens.HasScreen(shop));
}

// A repeated close must add no journal lines, and TryCloseScreenIfOpened returns false for a
// screen that has left the stack. It returns true for the shop, which is still stacked and gets
// closed.
TEST_F(ScreenManagerTest, ClosingAScreenTwiceOrOneNotStackedChangesNothing)
{
    ShopScreen& shop = Open<ShopScreen>("shop");
    ProfileScreen& profile = Open<ProfileScreen>("profile");
    profile.CloseScreen();
    journal.clear();
    profile.CloseScreen();
    EXPECT_FALSE(profile.TryCloseScreenIfOpened());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(shop.TryCloseScreenIfOpened());
    EXPECT_TRUE(screens.Screens().empty());
}

TEST_F(ScreenManagerTest, CloseTopPopupsStopsAtTheFirstFullScreen)
{
    ShopScreen& shop = Open<ShopScreen>("shop");
    Open<NoAdsPopup>("first");
    Open<RateUsPopup>("second");
    Open<NoAdsPopup>("third");
    journal.clear();
    screens.CloseTopPopups();
    EXPECT_EQ(screens.Screens(), (std::vector<BaseScreen*>{&shop}));
    // Three popups close but the stack change is raised once, after the batch rather than per
    // popup.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "stack changed"), 1);
    // The topmost popup closes first, so its line has to come earlier in the journal.
    EXPECT_LT(std::find(journal.begin(), journal.end(), "third close"),
              std::find(journal.begin(), journal.end(), "first close"));
    EXPECT_TRUE(shop.HasFocus());

    Open<NoAdsPopup>("popup");
    Open<ProfileScreen>("profile");
    journal.clear();
    // With a full screen on top nothing is closed, and the popup beneath it stays although it is a
    // popup. The stack change is still raised once.
    screens.CloseTopPopups();
    EXPECT_EQ(screens.Screens().size(), 3u);
    EXPECT_EQ(journal, (Journal{"stack changed"}));
}

// Stands in for a feature that closes its own screens. It closes every stacked ProfileScreen in
// one call, or, with closes set to false, records the call and leaves them in place.
class RecordingCustomManager : public ICustomScreenManager {
public:
    RecordingCustomManager(ScreenManagerCore& stack, Journal& journal, std::string name, bool closes = true)
        : _stack(stack), _journal(journal), _name(std::move(name)), _closes(closes)
    {
    }
    void CloseExternally() override
    {
        // Recorded before the early return, so a call that closes nothing still shows in the
        // journal.
        _journal.push_back(_name + " closes externally");
        if (!_closes)
            return;
        // Collected first and closed afterwards, because closing removes screens from the list
        // being walked.
        std::vector<BaseScreen*> own;
        for (BaseScreen* s : _stack.Screens())
            if (s->TypeName() == ProfileScreen::ScreenType)
                own.push_back(s);
        for (BaseScreen* s : own)
            _stack.CloseScreen(*s, false, false);
    }

private:
    ScreenManagerCore& _stack;
    Journal& _journal;
    std::string _name;
    bool _closes;
};

// The custom manager is called once although two of its screens are stacked, since its single call
// closes both. The popup and the shop have no custom manager, and the whole unwinding raises one
// stack change.
TEST_F(ScreenManagerTest, CloseScreensExceptMainUnwindsToTheMainScreenThroughCustomManagers)
{
    TestMainScreen& main = Open<TestMainScreen>("main");
    Open<ShopScreen>("shop");
    Open<ProfileScreen>("page 1");
    Open<ProfileScreen>("page 2");
    Open<NoAdsPopup>("popup");
    RecordingCustomManager pages(screens, journal, "pages");
    screens.RegisterCustomScreenManager<ProfileScreen>(pages);
    journal.clear();
    screens.CloseScreensExceptMain();
    EXPECT_EQ(screens.Screens(), (std::vector<BaseScreen*>{&main}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "pages closes externally"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "stack changed"), 1);
    EXPECT_TRUE(main.HasFocus());
    EXPECT_TRUE(errors.empty());
}

// No TestMainScreen is stacked here, so the unwinding stops at the bottom screen instead and the
// stack does not become empty.
TEST_F(ScreenManagerTest, CloseScreensExceptMainNeverClosesTheBottomScreen)
{
    ShopScreen& shop = Open<ShopScreen>("shop");
    Open<ProfileScreen>("profile");
    Open<NoAdsPopup>("popup");
    screens.CloseScreensExceptMain();
    EXPECT_EQ(screens.Screens(), (std::vector<BaseScreen*>{&shop}));
    EXPECT_TRUE(shop.HasFocus());
}

TEST_F(ScreenManagerTest, CustomManagerThatLeavesItsScreenOnTopCannotStallTheUnwinding)
{
    TestMainScreen& main = Open<TestMainScreen>("main");
    Open<ProfileScreen>("profile");
    // With false as the last argument the manager leaves its screen on top. The unwinding then has
    // to log an error and close the screen itself to go on.
    RecordingCustomManager stubborn(screens, journal, "stubborn", false);
    screens.RegisterCustomScreenManager<ProfileScreen>(stubborn);
    screens.CloseScreensExceptMain();
    EXPECT_EQ(screens.Screens(), (std::vector<BaseScreen*>{&main}));
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "[Screen manager] Custom screen manager of ProfileScreen left its screen on top, closing it"}));
}

// The second registration logs an error but takes effect: the unwinding calls second and does not
// call first.
TEST_F(ScreenManagerTest, SecondCustomManagerForATypeReplacesTheFirst)
{
    Open<TestMainScreen>("main");
    Open<ProfileScreen>("profile");
    RecordingCustomManager first(screens, journal, "first");
    RecordingCustomManager second(screens, journal, "second");
    screens.RegisterCustomScreenManager<ProfileScreen>(first);
    screens.RegisterCustomScreenManager<ProfileScreen>(second);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "[Screen manager] Custom screen manager of ProfileScreen registered again, replacing it"}));
    journal.clear();
    screens.CloseScreensExceptMain();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "second closes externally"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "first closes externally"), 0);
}

TEST_F(ScreenManagerTest, UnregisteredTypeOrMissingTemplateGivesNoScreen)
{
    Open<ShopScreen>("shop");
    struct Case {
        std::string_view type;
        std::string error;
    };
    // The two cases fail at different stages: the first type is unknown to the registry, while the
    // second is registered but has no template to build from.
    for (const Case& c : std::vector<Case>{
             {"NoSuchScreen", "[Screens registry] Not registered! NoSuchScreen"},
             {"WalletScreen", "[ScreenFactory] Unable to create a screen, no template at Screens/WalletScreen"},
         }) {
        SCOPED_TRACE(c.type);
        errors.clear();
        EXPECT_EQ(screens.CreateScreen(c.type), nullptr);
        EXPECT_EQ(errors, std::vector<std::string>{c.error});
        // The shop opened above must remain the only screen, so a failed creation leaves nothing
        // half-added to the stack.
        EXPECT_EQ(screens.Screens().size(), 1u);
    }
    EXPECT_EQ(screens.CreateScreenById("any"), nullptr);
}

TEST_F(ScreenManagerTest, BringToTopAndSetIndexReorderTheStack)
{
    ShopScreen& shop = Open<ShopScreen>("shop");
    ProfileScreen& profile = Open<ProfileScreen>("profile");
    NoAdsPopup& popup = Open<NoAdsPopup>("popup");
    loop.Advance(300);
    std::vector<BaseScreen*> broughtUp;
    Platform::Subscription watch =
        screens.OnScreenBroughtToTop().Subscribe([&](BaseScreen& s) { broughtUp.push_back(&s); });
    journal.clear();
    screens.BringScreenToTop(shop);
    // The shop moves from index 0 to the top and the others shift down by one without changing
    // their order. The sibling index of its node follows, ending at 2.
    EXPECT_EQ(screens.Screens(), (std::vector<BaseScreen*>{&profile, &popup, &shop}));
    EXPECT_EQ(broughtUp, std::vector<BaseScreen*>{&shop});
    EXPECT_EQ(journal.front(), "popup focus leave");
    EXPECT_TRUE(shop.HasFocus());
    EXPECT_FALSE(shop.IsSleeping());
    EXPECT_EQ(shop.GetNode().GetSiblingIndex(), 2);

    // With three screens the valid indices are 0 to 2, so 3 is refused with an error.
    screens.SetIndex(shop, 3);
    EXPECT_EQ(errors, std::vector<std::string>{"[Screen manager] Failure during SetIndex call, index is out of range"});
    // Moving the shop to the bottom hands the focus to the popup, which becomes the top screen
    // again.
    screens.SetIndex(shop, 0);
    EXPECT_EQ(screens.Screens(), (std::vector<BaseScreen*>{&shop, &profile, &popup}));
    EXPECT_EQ(shop.GetNode().GetSiblingIndex(), 0);
    EXPECT_FALSE(shop.HasFocus());
    EXPECT_TRUE(popup.HasFocus());
    EXPECT_EQ(screens.IndexOf(popup), 2);
}

TEST_F(ScreenManagerTest, IndexFromTopAndActivePopups)
{
    EXPECT_EQ(screens.GetTopScreen(), nullptr);
    EXPECT_FALSE(screens.IsTopScreenPopup());
    Open<ShopScreen>("shop");
    NoAdsPopup& popup = Open<NoAdsPopup>("popup");
    ProfileScreen& profile = Open<ProfileScreen>("profile");
    // Index 0 is the top screen. With three screens, 3 and -1 are both out of range and give null
    // without an error being needed by the caller.
    EXPECT_EQ(screens.GetScreenByIndexFromTop(0), screens.GetTopScreen());
    EXPECT_EQ(screens.GetScreenByIndexFromTop(0), &profile);
    EXPECT_EQ(screens.GetScreenByIndexFromTop(1), &popup);
    EXPECT_EQ(screens.GetScreenByIndexFromTop(3), nullptr);
    EXPECT_EQ(screens.GetScreenByIndexFromTop(-1), nullptr);
    // The stacked popup lies asleep under the profile, so it does not count as active, though
    // HasScreen still finds it.
    EXPECT_FALSE(screens.HasActivePopups());
    EXPECT_TRUE(screens.HasScreen<NoAdsPopup>());
    // The search by PopupScreen finds a NoAdsPopup, so the match is not limited to the exact type.
    EXPECT_EQ(screens.FindScreen<PopupScreen>(), &popup);
    EXPECT_TRUE(screens.CanCloseScreensExceptMainByDeepLink());
}

TEST_F(ScreenManagerTest, AScreenThatOpensAnotherOnWakingLeavesTheNestedWalksResult)
{
    ShopScreen& shop = Open<ShopScreen>("shop");
    ProfileScreen& profile = Open<ProfileScreen>("profile");
    // Runs inside CloseScreen, when the shop is woken. The popup is therefore pushed while the
    // outer close is still updating the stack, and the shop has to be asleep again at the end.
    shop.onWakeUp = [this] { Open<NoAdsPopup>("popup"); };
    journal.clear();
    profile.CloseScreen();
    ASSERT_EQ(screens.Screens().size(), 2u);
    EXPECT_TRUE(screens.IsTopScreenPopup());
    EXPECT_TRUE(shop.IsSleeping());
    EXPECT_FALSE(shop.HasFocus());
    // The outer walk stopped after the wake: the shop never got its focus back.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "shop focus enter"), 0);
}

// The first popup lies over a full screen and hides its back button; the second lies over the
// first popup and shows it.
TEST_F(ScreenManagerTest, PopupBackButtonShowsOnlyOverAnotherPopup)
{
    templates.Register("Popups/RateUsPopup", [this](Platform::Node& root) {
        root.SetName("with back");
        auto& popup = root.AddComponent<RateUsPopup>();
        popup.journal = &journal;
        popup.SetBackButton(&root.CreateChild("Back").AddComponent<Platform::Button>());
    });
    Open<ShopScreen>("shop");
    RateUsPopup& overScreen = Open<RateUsPopup>("ignored");
    EXPECT_FALSE(overScreen.GetNode().Find("Back")->ActiveSelf());
    RateUsPopup& overPopup = Open<RateUsPopup>("ignored");
    EXPECT_TRUE(overPopup.GetNode().Find("Back")->ActiveSelf());
}

// The early stack has a registry of its own: ShopScreen, which the main stack can open, is unknown
// there. Its popup goes to a separate layer and does not appear in the main stack.
TEST_F(ScreenManagerTest, EarlyStackHoldsOnlyTheUniversalPopupOnItsOwnLayer)
{
    BaseScreen* popup = earlyScreens.CreateScreen("UniversalPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetNode().Parent(), &layers.LoadscreenPopups());
    EXPECT_EQ(earlyScreens.CreateScreen("ShopScreen"), nullptr);
    EXPECT_EQ(errors, std::vector<std::string>{"[Screens registry] Not registered! ShopScreen"});
    EXPECT_TRUE(screens.Screens().empty());
}

// A part of a screen that receives its screen from the screen's own scope.
class ScreenPart : public Platform::Component {
public:
    BaseScreen* screen = nullptr;
    // Resolves from the container it is handed, so it finds its screen only if that scope provides
    // one.
    void Inject(Platform::Container& container) override { screen = &container.Resolve<BaseScreen>(); }
};

TEST_F(ScreenManagerTest, AnInstallerGivesTheScreenItsOwnScopeThatDiesWithIt)
{
    templates.Register("Screens/ProfileScreen", [this](Platform::Node& root) {
        root.SetName("profile");
        root.AddComponent<ProfileScreen>().journal = &journal;
        root.AddComponent<ScreenInstaller>();
        root.CreateChild("part").AddComponent<ScreenPart>();
    });
    Open<ShopScreen>("shop");
    ProfileScreen& profile = Open<ProfileScreen>("profile");
    auto* part = profile.GetNode().Find("part")->GetComponent<ScreenPart>();
    EXPECT_EQ(part->screen, &profile);
    // Two screens are open but there is one child scope, because only the profile's template has
    // an installer.
    EXPECT_EQ(container.ChildCount(), 1u);
    // The scope still resolves the app's services through its parent.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "screen_open screen_id=screens/profile"), journal.end());
    profile.CloseScreen(true);
    // The scope is checked after one more frame, not directly after the close.
    loop.RunFrames(1);
    EXPECT_EQ(container.ChildCount(), 0u);
}

TEST_F(ScreenManagerTest, AScreenCreatedUnderAnInactiveLayerIsLoggedAndStillStacked)
{
    // The layer is switched off before opening, so the new screen is inactive in the hierarchy.
    // That is reported as an error, but the screen still joins the stack.
    layers.Screens().SetActive(false);
    ShopScreen& shop = Open<ShopScreen>("shop");
    EXPECT_EQ(errors, std::vector<std::string>{
                          "[Screen manager] Screen with path Screens/ShopScreen is inactive during creation"});
    EXPECT_TRUE(screens.HasScreen(shop));
}

} // namespace
} // namespace Orvane::Testing
