/*
 * Runs real tab strips on a loop whose time the tests advance by hand, with the game balance
 * supplying the remote order. TabStrip builds the nodes, counts the two selector events and finds
 * panels and buttons by tab index, while VisualOrder reads the places on screen; many checks rest
 * on that difference. The tests cover set-up, selection, fades, disabled tabs, bad indexes and
 * dots, then the dispatcher that passes focus to the selected tab's content.
 */
#include "src/screens/tabs/TabSelector.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/config/ConfigToolHelper.h"
#include "src/screens/tabs/TabFocusEventsDispatcher.h"
#include "src/screens/tabs/TabSelectorButtonWithColorTransition.h"
#include "src/screens/tabs/TabSelectorButtonWithMultipleTransitions.h"
#include "src/screens/tabs/TabSelectorId.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The two ends differ in both red and blue, so a label left at the wrong end cannot pass.
const Platform::Color On{1, 0, 0, 1};
const Platform::Color Off{0, 0, 1, 1};

// A strip of `count` tabs under one selector, over the game balance with the given remote
// "tabs_order_config" text (none: the local default only).
class TabStrip {
public:
    explicit TabStrip(int count, std::optional<std::string> remoteOrder = std::nullopt, int initialSelection = 0,
                      std::string orderId = std::string(TabSelectorId::MainScreenHomeTab))
    {
        // Has to be in place before the services start, since that is when the remote config is
        // brought in.
        if (remoteOrder)
            services.sdk.remoteConfig.served = {{"tabs_order_config", *remoteOrder}};
        started = services.Start();
        Platform::Node& root = scene.CreateNode("Strip");
        // Built inactive so that nothing wakes half wired: the buttons' Awake subscribes to a
        // platform button only if one is already set.
        root.SetActive(false);
        Platform::Node& row = root.CreateChild("Buttons");
        rowNode = &row;
        std::vector<TabSelectorButton*> buttons;
        std::vector<Platform::CanvasGroup*> panels;
        for (int i = 0; i < count; ++i) {
            Platform::Node& node = row.CreateChild("Button" + std::to_string(i));
            auto& button = node.AddComponent<TabSelectorButtonWithColorTransition>();
            button.SetButton(&node.AddComponent<Platform::Button>());
            auto& label = node.CreateChild("Label").AddComponent<Platform::Image>();
            button.SetColorChangingElements({&label});
            button.SetColors(On, Off);
            Platform::Node& dot = node.CreateChild("Dot");
            dot.SetActive(false);
            button.SetNewContentIndicator(&dot);
            buttons.push_back(&button);
            labels.push_back(&label);
            panels.push_back(&root.CreateChild("Panel" + std::to_string(i)).AddComponent<Platform::CanvasGroup>());
        }
        selector = &root.AddComponent<TabSelector>();
        selector->SetButtons(buttons);
        selector->SetTabs(panels);
        selector->SetTabsOrderConfigId(std::move(orderId));
        selector->SetInitialSelectionIndex(initialSelection);
        selector->SetGameBalanceController(services.gameBalance.get());
        // Subscribed before activation, so that the selection made during set-up is counted as
        // well.
        changes = selector->OnSelectedTabChanged().Subscribe([this] { ++changed; });
        retaps = selector->OnAlreadySelectedTabButtonClick().Subscribe([this] { ++retapped; });
        root.SetActive(true);
        // Lets the selector start without any time passing, so the checks see the strip before any
        // animation could move.
        services.loop.Advance(0);
    }

    // Tab indexes of the buttons in their visual order.
    std::vector<int> VisualOrder() const
    {
        std::vector<int> order;
        // Child order is the visual order, while Index() stays with the button wherever it is
        // moved.
        for (std::size_t k = 0; k < rowNode->ChildCount(); ++k)
            order.push_back(rowNode->GetChild(k)->GetComponent<TabSelectorButton>()->Index());
        return order;
    }
    // Takes a tab index, not a place on screen.
    Platform::CanvasGroup& Panel(int i) const { return *selector->Tabs()[static_cast<std::size_t>(i)]; }
    TabSelectorButton& Button(int i) const { return *selector->Buttons()[static_cast<std::size_t>(i)]; }
    // Raises the platform button's own event, so a tap goes through the tab button to the selector
    // but skips hit testing and raycast blocking.
    void Tap(int i) { Button(i).GetNode().GetComponent<Platform::Button>()->onClick.Invoke(); }
    // Takes milliseconds, while the animation times are in seconds: the default 0.3f is 300 here.
    void Wait(double ms) { services.loop.Advance(ms); }

    // Declared ahead of the scene, which runs on this loop; members are destroyed in reverse
    // order, so the scene goes first.
    Config::Testing::ConfigServices services{Config::ConfigToolHelper::CollectDefaults()};
    ErrorLines errors;
    bool started = false;
    Platform::Scene scene{services.loop};
    Platform::Node* rowNode = nullptr;
    TabSelector* selector = nullptr;
    std::vector<Platform::Image*> labels;
    int changed = 0;
    int retapped = 0;
    // Declared after the scene, so the subscriptions end before the selector they listen to is
    // destroyed.
    Platform::Subscription changes;
    Platform::Subscription retaps;
};

std::string Record(const std::string& entries)
{
    // The entries are pasted in as they are, so a caller passing several supplies the commas
    // between them.
    return R"({"version":{"major":1,"minor":1},"data":[)" + entries + "]}";
}

TEST(TabSelectorTest, RemoteOrderMovesOnlyTheButtonsAndSelectsItsTabOnce)
{
    // Place k shows tab order[k], so tab 2 comes first on screen and tab 0 second.
    TabStrip strip(4, Record(R"({"tabSelectorId":"MainScreenHomeTab","order":[2,0,1,3],"initialSelection":2})"));
    ASSERT_TRUE(strip.started);
    EXPECT_THAT(strip.VisualOrder(), ElementsAre(2, 0, 1, 3));
    EXPECT_EQ(strip.selector->SelectedTabIndex(), 2);
    EXPECT_TRUE(strip.selector->IsInitialized());
    // Ordering the buttons and choosing the start tab together count as one change, from 0 to 2.
    EXPECT_EQ(strip.changed, 1);
    // Panels keep their index: the third is the one shown, at once.
    EXPECT_FLOAT_EQ(strip.Panel(2).Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(strip.Panel(0).Alpha(), 0.0f);
    // Labels were collected in building order, so they too are looked up by tab index.
    EXPECT_EQ(strip.labels[2]->GetColor(), On);
    EXPECT_EQ(strip.labels[0]->GetColor(), Off);

    // The first button is tab 2, already selected.
    strip.rowNode->GetChild(0)->GetComponent<Platform::Button>()->onClick.Invoke();
    // Longer than the 300 ms fade, so a selection started by the tap would have finished and shown
    // itself.
    strip.Wait(400);
    EXPECT_EQ(strip.retapped, 1);
    EXPECT_EQ(strip.changed, 1);
    EXPECT_EQ(strip.selector->SelectedTabIndex(), 2);

    // Tab 3 kept its place in the order; a real change raises the change event and leaves the
    // repeat-tap count alone.
    strip.Tap(3);
    strip.Wait(400);
    EXPECT_EQ(strip.selector->SelectedTabIndex(), 3);
    EXPECT_EQ(strip.changed, 2);
    EXPECT_EQ(strip.retapped, 1);
    EXPECT_THAT(strip.errors.Lines(), IsEmpty());
}

TEST(TabSelectorTest, OrderAndStartFollowTheRecordOrFallBack)
{
    struct Case {
        const char* name;
        std::optional<std::string> record;
        // The template's own start. In each case it differs from the expected one, so a strip that
        // ignored the record would fail.
        int initial;
        // Expected tab indexes from the first place on screen to the last.
        std::vector<int> order;
        int selected;
        std::vector<std::string> errors;
    };
    // An index equal to the count is already out of range, as four buttons allow 0 to 3.
    const std::string initialError =
        "[TabSelector] Initial selection index error. Index is 4. The number of buttons is "
        "4. The default index value 0 will be used instead.";
    // In the first case 7 and -1 name no tab, so only 3 at place 0 and 1 at place 3 count; tabs 0
    // and 2 fill the places between in their own order, giving 3, 0, 2, 1. In the second, a bad
    // remote start falls back to 0 and not to the template's 2. The last two show that one
    // duplicate discards the whole record: neither its order nor its start is used.
    const std::vector<Case> cases{
        {"numbers out of range are skipped",
         Record(R"({"tabSelectorId":"MainScreenHomeTab","order":[3,7,-1,1],"initialSelection":1})"),
         0,
         {3, 0, 2, 1},
         1,
         {}},
        {"initial selection equal to the count",
         Record(R"({"tabSelectorId":"MainScreenHomeTab","initialSelection":4})"),
         2,
         {0, 1, 2, 3},
         0,
         {initialError}},
        {"entry without order still sets the start",
         Record(R"({"tabSelectorId":"MainScreenHomeTab","initialSelection":3})"),
         1,
         {0, 1, 2, 3},
         3,
         {}},
        {"duplicate ids: the local default, which starts at 0",
         Record(R"({"tabSelectorId":"MainScreenHomeTab","order":[3,2,1,0],"initialSelection":2},)"
                R"({"tabSelectorId":"MainScreenHomeTab","initialSelection":1})"),
         2,
         {0, 1, 2, 3},
         0,
         {"[TabsOrderConfig] Duplicate ids are not allowed: MainScreenHomeTab"}},
        {"repeated number in an order: the local default",
         Record(R"({"tabSelectorId":"MainScreenHomeTab","order":[3,3,1,0],"initialSelection":2})"),
         2,
         {0, 1, 2, 3},
         0,
         {"[TabsOrderConfig] Duplicate numbers in order array are not allowed. Id: MainScreenHomeTab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new strip for each case, so no selection, count or error line carries over.
        TabStrip strip(4, c.record, c.initial);
        ASSERT_TRUE(strip.started);
        EXPECT_THAT(strip.VisualOrder(), ElementsAreArray(c.order));
        EXPECT_EQ(strip.selector->SelectedTabIndex(), c.selected);
        // The selected index is 0 before set-up, so starting on tab 0 is no change and raises
        // nothing.
        EXPECT_EQ(strip.changed, c.selected == 0 ? 0 : 1);
        // The record's own check may log more than once; what matters is what it says.
        for (const std::string& error : c.errors) {
            EXPECT_THAT(strip.errors.Lines(), ::testing::Contains(error));
        }
        if (c.errors.empty()) {
            EXPECT_THAT(strip.errors.Lines(), IsEmpty());
        }
    }
}

TEST(TabSelectorTest, WithoutAnOrderIdTheTemplatesInitialSelectionHolds)
{
    TabStrip strip(3, Record(R"({"tabSelectorId":"MainScreenHomeTab","order":[2,1,0],"initialSelection":0})"), 1, "");
    // The record would reverse the buttons and start on 0, so the plain order and a start on 1
    // show that neither part of it was applied.
    EXPECT_THAT(strip.VisualOrder(), ElementsAre(0, 1, 2));
    EXPECT_EQ(strip.selector->SelectedTabIndex(), 1);
    EXPECT_EQ(strip.changed, 1);
}

TEST(TabSelectorTest, PanelsCrossFadeLinearlyAndTakeNoInputMeanwhile)
{
    TabStrip strip(3);
    Platform::CanvasGroup& old = strip.Panel(0);
    Platform::CanvasGroup& next = strip.Panel(1);
    // Confirms that the selected panel takes input at rest; otherwise the checks below would prove
    // nothing about the fade.
    ASSERT_TRUE(old.BlocksRaycasts());
    strip.selector->SelectTab(1, true);
    // The event comes when the fade begins, not when it ends.
    EXPECT_EQ(strip.changed, 1);
    EXPECT_FALSE(old.BlocksRaycasts());
    EXPECT_FALSE(next.BlocksRaycasts());
    // The incoming panel's node is active from the start, though its alpha stays 0 for the first
    // half.
    EXPECT_TRUE(next.GetNode().ActiveSelf());

    struct Step {
        double ms;
        float oldAlpha;
        float newAlpha;
    };
    // Steps of 75 ms are quarters of the 300 ms fade. The old panel uses the first two, going 1,
    // 0.5, 0, and the new one the last two, going 0, 0.5, 1; at 150 ms both are invisible.
    const std::vector<Step> steps{{75, 0.5f, 0.0f}, {75, 0.0f, 0.0f}, {75, 0.0f, 0.5f}, {75, 0.0f, 1.0f}};
    double at = 0;
    for (const Step& step : steps) {
        strip.Wait(step.ms);
        at += step.ms;
        SCOPED_TRACE(at);
        EXPECT_NEAR(old.Alpha(), step.oldAlpha, 1e-3);
        EXPECT_NEAR(next.Alpha(), step.newAlpha, 1e-3);
        // Neither panel may take input until the fade is over; the last step reaches 300 and is
        // checked after the loop.
        if (at < 300) {
            EXPECT_FALSE(old.BlocksRaycasts());
            EXPECT_FALSE(next.BlocksRaycasts());
        }
    }
    // Input passes to the new panel only, now that the fade is complete.
    EXPECT_TRUE(next.BlocksRaycasts());
    EXPECT_FALSE(old.BlocksRaycasts());
    // Hidden panels stay active unless the template asks otherwise.
    EXPECT_TRUE(old.GetNode().ActiveSelf());
}

TEST(TabSelectorTest, ButtonLooksReverseFromWhereTheyStand)
{
    TabStrip strip(2);
    TabSelectorButton& first = strip.Button(0);
    TabSelectorButton& second = strip.Button(1);
    strip.selector->SelectTab(1, true);
    // Half of the 300 ms, so both buttons stand at 0.5, one rising and one falling.
    strip.Wait(150);
    EXPECT_NEAR(second.State(), 0.5f, 1e-3);
    EXPECT_NEAR(first.State(), 0.5f, 1e-3);
    // Compared against the value actually reached, so rounding in the tween cannot upset an exact
    // colour check.
    EXPECT_EQ(strip.labels[1]->GetColor(), Platform::Color::Lerp(Off, On, second.State()));

    // Back again half way: the remaining half takes half the time.
    strip.selector->SelectTab(0, true);
    // The way back lasts 0.3 * |0.5 - 1| = 0.15 s, so 75 ms covers half of it and takes the first
    // button from 0.5 to 0.75.
    strip.Wait(75);
    EXPECT_NEAR(first.State(), 0.75f, 1e-3);
    strip.Wait(75);
    EXPECT_NEAR(first.State(), 1.0f, 1e-3);
    EXPECT_NEAR(second.State(), 0.0f, 1e-3);
    EXPECT_EQ(strip.labels[0]->GetColor(), On);
    // Panels fade on their own timing, so they get a full fade's length to settle before their
    // alphas are checked.
    strip.Wait(300);
    EXPECT_FLOAT_EQ(strip.Panel(0).Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(strip.Panel(1).Alpha(), 0.0f);
}

TEST(TabSelectorTest, DisablingTheSelectedTabSelectsTheFirstEnabledAtOnce)
{
    TabStrip strip(4);
    // Tab 0 is the selected one, so this has to find a replacement, and 1 is the first still
    // enabled.
    strip.selector->SetTabEnabled(0, false);
    EXPECT_EQ(strip.selector->SelectedTabIndex(), 1);
    EXPECT_EQ(strip.changed, 1);
    // No time has passed since the call, so full alpha here means the change was made without a
    // fade.
    EXPECT_FLOAT_EQ(strip.Panel(1).Alpha(), 1.0f);
    EXPECT_TRUE(strip.Panel(1).BlocksRaycasts());
    EXPECT_FLOAT_EQ(strip.Panel(0).Alpha(), 0.0f);
    EXPECT_FALSE(strip.Button(0).GetNode().ActiveSelf());
    // The button's look jumps as well, straight to on.
    EXPECT_FLOAT_EQ(strip.Button(1).State(), 1.0f);

    // A disabled tab cannot be selected; enabling it brings its button back.
    strip.selector->SelectTab(0, true);
    // The request is refused with an error line, and the selection stays where it was.
    EXPECT_EQ(strip.selector->SelectedTabIndex(), 1);
    EXPECT_THAT(strip.errors.Lines(), ElementsAre("[TabSelector] Trying to select tab that's not enabled, this is not "
                                                  "supported. SelectTab call will be ignored. Index = 0"));
    strip.selector->SetTabEnabled(0, true);
    EXPECT_TRUE(strip.Button(0).GetNode().ActiveSelf());
    // Getting its button back does not return the selection to tab 0.
    EXPECT_EQ(strip.selector->SelectedTabIndex(), 1);

    // Disabling a tab that is not selected only hides its button.
    strip.selector->SetTabEnabled(3, false);
    EXPECT_EQ(strip.selector->SelectedTabIndex(), 1);
    EXPECT_FALSE(strip.Button(3).GetNode().ActiveSelf());
    // Still the single change from disabling tab 0: neither the refused selection nor the later
    // calls raised the event.
    EXPECT_EQ(strip.changed, 1);
}

TEST(TabSelectorTest, IndexesOutOfRangeOnlyLog)
{
    TabStrip strip(3);
    // With three tabs, 3 is the first index past the end, and -1 the first below the start.
    strip.selector->SelectTab(3, true);
    strip.selector->SelectTab(-1, false);
    strip.selector->SetSelectedTabIndex(7);
    strip.selector->SetTabEnabled(3, false);
    strip.selector->SetNewContentIndicatorActive(-2, true);
    // Gives any fade that one of these calls might have started time to show in the alpha check.
    strip.Wait(400);
    EXPECT_EQ(strip.selector->SelectedTabIndex(), 0);
    EXPECT_EQ(strip.changed, 0);
    EXPECT_FLOAT_EQ(strip.Panel(0).Alpha(), 1.0f);
    const std::string prefix = "[TabSelector] Index out of range: you passed ";
    // ElementsAre wants exactly these lines in this order: one for each of the five bad calls,
    // whichever method took it.
    EXPECT_THAT(strip.errors.Lines(),
                ElementsAre(prefix + "3, allowed values are 0..2", prefix + "-1, allowed values are 0..2",
                            prefix + "7, allowed values are 0..2", prefix + "3, allowed values are 0..2",
                            prefix + "-2, allowed values are 0..2"));
}

TEST(TabSelectorTest, NewContentDotsFollowTheirTabByIndexOrEnumeration)
{
    // Declared in tab index order, so Home converts to 2.
    enum class Tab { Library, Catalogue, Home };
    // The reversed order puts tab 2 first on screen, so a dot placed by screen position would land
    // on the wrong button.
    TabStrip strip(3, Record(R"({"tabSelectorId":"MainScreenHomeTab","order":[2,1,0],"initialSelection":0})"));
    strip.selector->SetNewContentIndicatorActive(Tab::Home, true);
    EXPECT_TRUE(strip.Button(2).NewContentIndicator()->ActiveSelf());
    EXPECT_FALSE(strip.Button(0).NewContentIndicator()->ActiveSelf());
    // The plain number reaches the same dot that the enumerator switched on.
    strip.selector->SetNewContentIndicatorActive(2, false);
    EXPECT_FALSE(strip.Button(2).NewContentIndicator()->ActiveSelf());
    strip.selector->SelectTab(Tab::Catalogue, false);
    EXPECT_EQ(strip.selector->SelectedTabIndex(), 1);
}

TEST(TabSelectorTest, MultipleTransitionsBlendColoursAndAlphas)
{
    // No loop or services are needed, because the states below are set without animation and are
    // drawn at once.
    Platform::Scene scene;
    Platform::Node& node = scene.CreateNode("Button");
    auto& button = node.AddComponent<TabSelectorButtonWithMultipleTransitions>();
    auto& tint = node.CreateChild("Tint").AddComponent<Platform::Image>();
    auto& glow = node.CreateChild("Glow").AddComponent<Platform::Image>();
    auto& group = node.CreateChild("Group").AddComponent<Platform::CanvasGroup>();
    // Three different channels, so that a change to anything but the alpha would show.
    glow.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    button.SetColorChangingElements({{On, Off, {&tint}}});
    // Alpha when on, alpha when off, then the canvas groups and the graphics that share them.
    button.SetAlphaChangingElements({{0.8f, 0.2f, {&group}, {&glow}}});
    button.SetState(true, false);
    EXPECT_EQ(tint.GetColor(), On);
    EXPECT_NEAR(group.Alpha(), 0.8f, 1e-6);
    EXPECT_NEAR(glow.GetColor().a, 0.8f, 1e-6);
    // The alpha list changed the graphic's transparency and left its colour alone.
    EXPECT_FLOAT_EQ(glow.GetColor().b, 0.6f);
    button.SetState(false, false);
    EXPECT_EQ(tint.GetColor(), Off);
    EXPECT_NEAR(group.Alpha(), 0.2f, 1e-6);
}

// Records what the tab's content was told.
class RecordingTab : public ITabFocusEventsListener, public ITabFocusNotifier {
public:
    // Tabs write to one shared journal, held by reference, so it shows the order of calls across
    // tabs and must outlive them.
    RecordingTab(std::vector<std::string>& journal, std::string name) : _journal(journal), _name(std::move(name)) { }
    void OnTabFocusEnter() override { _journal.push_back(_name + " enter"); }
    void OnTabFocusLeave() override { _journal.push_back(_name + " leave"); }
    void OnTabFocused() override { _journal.push_back(_name + " focused"); }

private:
    std::vector<std::string>& _journal;
    std::string _name;
};

TEST(TabFocusEventsDispatcherTest, OnlyTheSelectedTabHasTheFocusWhileTheParentHasIt)
{
    TabStrip strip(3);
    std::vector<std::string> journal;
    RecordingTab a(journal, "a"), b(journal, "b"), c(journal, "c");
    // Made over a strip that is already set up, so the selected tab gets its focus during
    // construction.
    auto dispatcher = std::make_unique<TabFocusEventsDispatcher>(
        *strip.selector, std::vector<ITabFocusEventsListener*>{&a, &b, &c}, true);
    EXPECT_THAT(journal, ElementsAre("a enter", "a focused"));
    strip.Tap(2);
    // The old tab is told to leave before the new one enters.
    EXPECT_THAT(journal, ElementsAre("a enter", "a focused", "a leave", "c enter", "c focused"));
    journal.clear();

    dispatcher->OnParentFocusLeave();
    // A repeated leave logs an error and tells the tab nothing more.
    dispatcher->OnParentFocusLeave();
    // The selection still moves while the parent is out of focus, but no content hears of it.
    strip.Tap(1);
    EXPECT_THAT(journal, ElementsAre("c leave"));
    // -1 stands for no tab having the focus.
    EXPECT_EQ(dispatcher->CurrentFocusIndex(), -1);
    dispatcher->OnParentFocusEnter();
    dispatcher->OnParentFocusEnter();
    // Focus returns to the tab selected now, b, and not to c, which had it when the parent left.
    EXPECT_THAT(journal, ElementsAre("c leave", "b enter", "b focused"));
    EXPECT_THAT(strip.errors.Lines(), ElementsAre("[TabFocusEventsDispatcher] Component already lost focus",
                                                  "[TabFocusEventsDispatcher] Component already has focus"));

    dispatcher->Dispose();
    // Cleared after Dispose, so the journal can only hold what the next tap causes.
    journal.clear();
    strip.Tap(0);
    EXPECT_THAT(journal, IsEmpty());
}

TEST(TabFocusEventsDispatcherTest, ADispatcherMadeBeforeSetUpWaitsForTheFirstSelection)
{
    // Wired by hand because TabStrip finishes set-up in its constructor, and this case needs the
    // moment before it.
    Config::Testing::ConfigServices services{Config::ConfigToolHelper::CollectDefaults()};
    ASSERT_TRUE(services.Start());
    Platform::Scene scene{services.loop};
    Platform::Node& root = scene.CreateNode("Strip");
    auto& selector = root.AddComponent<TabSelector>();
    std::vector<TabSelectorButton*> buttons;
    buttons.reserve(2);
    for (int i = 0; i < 2; ++i)
        buttons.push_back(
            &root.CreateChild("B" + std::to_string(i)).AddComponent<TabSelectorButtonWithColorTransition>());
    selector.SetButtons(buttons);
    selector.SetTabs({&root.CreateChild("P0").AddComponent<Platform::CanvasGroup>(),
                      &root.CreateChild("P1").AddComponent<Platform::CanvasGroup>()});
    // Not 0, so the real start differs from the index the selector reports before set-up.
    selector.SetInitialSelectionIndex(1);
    std::vector<std::string> journal;
    RecordingTab a(journal, "a"), b(journal, "b");
    TabFocusEventsDispatcher dispatcher(selector, {&a, &b}, true);
    // Acting now would have given the focus to a, as the selector still reports 0.
    EXPECT_THAT(journal, IsEmpty());
    // The selector starts here and picks tab 1, and that selection is what the dispatcher was
    // waiting for.
    services.loop.Advance(0);
    EXPECT_TRUE(selector.IsInitialized());
    EXPECT_THAT(journal, ElementsAre("b enter", "b focused"));
}

} // namespace
} // namespace Orvane::Testing
