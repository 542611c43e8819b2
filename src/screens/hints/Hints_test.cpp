/*
 * Runs the catalogue's hint controller on a simulated loop and checks when hints appear, queue,
 * close and are counted. SearchHints wires real config, preferences and hint service to a fake
 * tab, a fixed clock and a recording analytics sink. A test raises the tab's focus event to make a
 * visit, advances the loop through the fades, taps, and then reads the controller, the stored
 * counts and the recorded events. Time moves only through Wait, so the order and length of the
 * waits are part of what is tested.
 */
#include "src/screens/hints/SearchScreenHintController.h"

#include "platform/input/PointerEventData.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/config/ConfigToolHelper.h"
#include "src/core/time/ITimeManager.h"
#include "src/discovery/IToonsTab.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/screens/hints/Hint.h"
#include "src/screens/hints/HintService.h"
#include "src/ui/helpers/PointerClickHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Flattens an event into one line, "name key=value key=value", so that a test can compare name,
// parameters and their order in a single string. The using declaration keeps the base class's
// other SendEvent overloads visible, which the override would otherwise hide.
class JournalAnalytics : public Analytics::IAnalyticsController {
public:
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view name, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>& parameters) override
    {
        std::string line(name);
        for (const auto& p : parameters)
            line += " " + p.key + "=" + p.value.ToText().value_or("");
        events.push_back(line);
    }
    std::vector<std::string> events;
};

// Returns the same moment for local and UTC time and never advances, so complete_date can be
// compared exactly. It is independent of the loop that Wait drives.
class FixedTime : public ITimeManager {
public:
    DateTime UtcNow() const override { return now; }
    DateTime Now() const override { return now; }
    DateTime now{DateTime(2026, 5, 4, 3, 2, 1, 0, DateTimeKind::Local)};
};

// Stands in for the catalogue tab: a test raises focusEnter by hand, and the fixed id is what
// turns up as screen_id in the events.
class FakeToonsTab : public Discovery::IToonsTab {
public:
    Platform::Event<>& OnToonsTabFocusEnter() override { return focusEnter; }
    std::string GetOpenedTabAnalyticsId() const override { return "catalogue_search"; }
    Platform::Event<> focusEnter;
};

// The catalogue's hint controller over game balance with the given "hints" list, with a
// template for each listed type.
class SearchHints {
public:
    // The hints argument is the inside of a JSON array, so several entries are joined by commas
    // and the brackets are added here.
    SearchHints(const std::string& hints, std::vector<HintType> templates)
    {
        // The config has to be served before Start, and Start has to come before Initialize, which
        // reads the limits from game balance.
        services.sdk.remoteConfig.served = {
            {"hints_config", R"({"version":{"major":1,"minor":1},"hints":[)" + hints + "]}"}};
        // Fatal assertions cannot be used in a constructor, so the result is kept for the test to
        // check.
        started = services.Start();
        service.Initialize();
        Platform::Node& root = scene.CreateNode("Search");
        // The root stays inactive while it is wired. Awake subscribes to the tab and builds the
        // mode from the preferences, so waking earlier would find neither and later focus events
        // would do nothing.
        root.SetActive(false);
        container = &root.CreateChild("Hints");
        controller = &root.AddComponent<SearchScreenHintController>();
        controller->SetToonsTab(&tab);
        controller->SetPreferences(services.preferences.get());
        controller->SetHintService(&service);
        controller->SetHintContainer(container);
        std::vector<HintTemplate> pairs;
        pairs.reserve(templates.size());
        for (HintType type : templates)
            pairs.push_back({type, [](Platform::Node& node) {
                                 // Tests look up both of these components on the hint's node
                                 // again: the canvas group to read the alpha, the click helper to
                                 // deliver a tap.
                                 auto& hint = node.AddComponent<Hint>();
                                 hint.SetCanvasGroup(&node.AddComponent<Platform::CanvasGroup>());
                                 hint.SetPointerClickHelper(&node.AddComponent<UI::PointerClickHelper>());
                             }});
        controller->SetHintTemplates(std::move(pairs));
        root.SetActive(true);
        Wait(0);
    }

    void Focus()
    {
        // One call is one visit: it raises the stored visit count by 1 whether or not a hint is
        // due.
        tab.focusEnter.Invoke();
        Wait(0);
    }
    void Wait(double ms) { services.loop.Advance(ms); }
    // A tap on the hint on screen.
    void Tap()
    {
        // A failed assertion leaves only Tap, not the test that called it, but it does keep the
        // null view from being dereferenced.
        ASSERT_NE(controller->CurrentHintView(), nullptr);
        Platform::PointerEventData data;
        controller->CurrentHintView()->GetNode().GetComponent<UI::PointerClickHelper>()->OnPointerClick(data);
    }
    // The hint on screen fades in, stays, is tapped and fades out.
    void ShowAndClose()
    {
        // 200 ms completes the fade-in. The next 210 ms gets past the 200 ms during which taps are
        // still ignored, and the last 200 ms covers the fade-out.
        Wait(200);
        Wait(210);
        Tap();
        Wait(200);
        Wait(0);
    }
    std::size_t HintsOnScreen() const
    {
        // A destroyed node can still be listed among the children, so only live ones are counted.
        std::size_t live = 0;
        for (std::size_t i = 0; i < container->ChildCount(); ++i)
            live += container->GetChild(i)->IsDestroyed() ? 0 : 1;
        return live;
    }
    // The -1 tells a key that was never written from a stored 0.
    int Preference(const std::string& key) const { return services.preferences->GetInt(key, -1); }

    // Members are destroyed in reverse order, so the scene with its controller goes first, while
    // the tab, hint service, clock and preferences it points to still exist. Keep services at the
    // top and scene below them.
    Config::Testing::ConfigServices services{Config::ConfigToolHelper::CollectDefaults()};
    bool started = false;
    ErrorLines errors;
    JournalAnalytics analytics;
    FixedTime time;
    HintService service{*services.gameBalance, analytics, time, *services.preferences};
    FakeToonsTab tab;
    Platform::Scene scene{services.loop};
    Platform::Node* container = nullptr;
    SearchScreenHintController* controller = nullptr;
};

TEST(HintsTest, AHintStartsAfterItsVisitsAndStopsAtItsLimit)
{
    // The choose-mode hint has a template but no config entry, so it must never be queued.
    SearchHints hints(R"({"type":"SearchScreenScrollHint","showLimit":1,"requiredScreenViewCount":2})",
                      {HintType::SearchScreenScrollHint, HintType::SearchScreenChooseModeHint});
    ASSERT_TRUE(hints.started);
    // Visit 1 is below the required 2. It is counted all the same.
    hints.Focus();
    EXPECT_EQ(hints.Preference("SearchScreenViewed"), 1);
    EXPECT_FALSE(hints.controller->IsHintShowing());
    EXPECT_EQ(hints.HintsOnScreen(), 0u);

    hints.Focus();
    ASSERT_TRUE(hints.controller->IsHintShowing());
    EXPECT_EQ(hints.controller->CurrentHint(), HintType::SearchScreenScrollHint);
    EXPECT_EQ(hints.HintsOnScreen(), 1u);
    EXPECT_THAT(hints.analytics.events,
                ElementsAre("hint_showed hint_id=SearchScreenScrollHint screen_id=catalogue_search"));
    // Shown is not viewed: the count moves when the hint is closed.
    EXPECT_EQ(hints.Preference("SearchScreenScrollHint"), -1);

    // Closing stores view 1, which reaches the limit of 1, so the hidden event below carries
    // complete_date.
    hints.ShowAndClose();
    EXPECT_FALSE(hints.controller->IsHintShowing());
    EXPECT_EQ(hints.HintsOnScreen(), 0u);
    EXPECT_EQ(hints.Preference("SearchScreenScrollHint"), 1);
    ASSERT_EQ(hints.analytics.events.size(), 2u);
    EXPECT_EQ(hints.analytics.events[1], "hint_hidden hint_id=SearchScreenScrollHint screen_id=catalogue_search "
                                         "complete_date=" +
                                             Analytics::EventValue(hints.time.now).ToText().value_or("?"));

    // Visits 3 to 5 are enough by number, but 1 view is no longer below the limit of 1. The visit
    // count still goes on to 5.
    for (int visit = 3; visit <= 5; ++visit)
        hints.Focus();
    EXPECT_FALSE(hints.controller->IsHintShowing());
    EXPECT_EQ(hints.analytics.events.size(), 2u);
    EXPECT_EQ(hints.Preference("SearchScreenViewed"), 5);
    EXPECT_THAT(hints.errors.Lines(), IsEmpty());
}

TEST(HintsTest, HiddenWithoutCompleteDateWhileViewsRemain)
{
    // With a limit of 2, the first closing leaves the count at 1, so the hidden event has no
    // complete_date and the next visit shows the hint again.
    SearchHints hints(R"({"type":"SearchScreenScrollHint","showLimit":2,"requiredScreenViewCount":1})",
                      {HintType::SearchScreenScrollHint});
    hints.Focus();
    hints.ShowAndClose();
    EXPECT_THAT(hints.analytics.events,
                ElementsAre("hint_showed hint_id=SearchScreenScrollHint screen_id=catalogue_search",
                            "hint_hidden hint_id=SearchScreenScrollHint screen_id=catalogue_search"));
    hints.Focus();
    EXPECT_TRUE(hints.controller->IsHintShowing());
}

TEST(HintsTest, QueuedHintsFollowOneAnother)
{
    // Both hints are due on visit 1. The scroll hint is offered first and goes on screen, and the
    // other waits in the queue.
    SearchHints hints(R"({"type":"SearchScreenScrollHint","showLimit":1,"requiredScreenViewCount":1},)"
                      R"({"type":"SearchScreenChooseModeHint","showLimit":1,"requiredScreenViewCount":1})",
                      {HintType::SearchScreenScrollHint, HintType::SearchScreenChooseModeHint});
    hints.Focus();
    EXPECT_EQ(hints.controller->CurrentHint(), HintType::SearchScreenScrollHint);
    EXPECT_THAT(hints.controller->HintQueue(), ElementsAre(HintType::SearchScreenChooseModeHint));
    // Visiting again while both are taken queues nothing twice.
    hints.Focus();
    EXPECT_THAT(hints.controller->HintQueue(), ElementsAre(HintType::SearchScreenChooseModeHint));

    // 410 ms in total: past the fade-in and past the time in which taps are ignored, so this tap
    // starts the fade-out.
    hints.Wait(200);
    hints.Wait(210);
    hints.Tap();
    hints.Wait(100);
    // Half faded out: the second is not there yet.
    EXPECT_EQ(hints.controller->CurrentHint(), HintType::SearchScreenScrollHint);
    EXPECT_EQ(hints.HintsOnScreen(), 1u);
    // The second half of the fade-out ends here, and only then does the queued hint take the place
    // of the first.
    hints.Wait(100);
    hints.Wait(0);
    EXPECT_EQ(hints.controller->CurrentHint(), HintType::SearchScreenChooseModeHint);
    EXPECT_EQ(hints.HintsOnScreen(), 1u);
    EXPECT_THAT(hints.controller->HintQueue(), IsEmpty());
    hints.ShowAndClose();
    EXPECT_EQ(hints.Preference("SearchScreenScrollHint"), 1);
    EXPECT_EQ(hints.Preference("SearchScreenChooseModeHint"), 1);
    // One shown and one hidden event for each of the two hints.
    EXPECT_EQ(hints.analytics.events.size(), 4u);
}

TEST(HintsTest, TapsDuringTheFadeInOrTheStayAreIgnored)
{
    // Taps land at 0, 100, 200 and 350 ms, and none may close the hint. The fade-in ends at 200 ms
    // and the hint accepts taps only when a further 200 ms have passed.
    SearchHints hints(R"({"type":"SearchScreenScrollHint","showLimit":1,"requiredScreenViewCount":1})",
                      {HintType::SearchScreenScrollHint});
    hints.Focus();
    Hint* hint = hints.controller->CurrentHintView();
    ASSERT_NE(hint, nullptr);
    auto* group = hint->GetNode().GetComponent<Platform::CanvasGroup>();
    hints.Tap();
    hints.Wait(100);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    hints.Tap();
    hints.Wait(100);
    EXPECT_TRUE(hint->IsShown());
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    hints.Tap();
    hints.Wait(150);
    hints.Tap();
    // A fade-out started by the tap at 350 ms would have ended at 550 ms. Checking at 650 ms
    // therefore proves that the tap was dropped and not merely delayed.
    hints.Wait(300);
    EXPECT_TRUE(hints.controller->IsHintShowing()) << "every tap came within 0.2 s of the fade-in";
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    // At 650 ms the waiting time is over, so this tap closes the hint and the view is counted.
    hints.Tap();
    hints.Wait(200);
    hints.Wait(0);
    EXPECT_FALSE(hints.controller->IsHintShowing());
    EXPECT_EQ(hints.Preference("SearchScreenScrollHint"), 1);
}

TEST(HintsTest, HintsThatAreNotDueOrHaveNoTemplateAreNotShown)
{
    // shown is the hint expected on screen after one visit, or nullopt for none, and errors is the
    // exact log expected.
    struct Case {
        const char* name;
        std::string hints;
        std::vector<HintType> templates;
        std::optional<HintType> shown;
        std::vector<std::string> errors;
    };
    const std::string scroll = R"({"type":"SearchScreenScrollHint","showLimit":1,"requiredScreenViewCount":1})";
    const std::string mode = R"({"type":"SearchScreenChooseModeHint","showLimit":1,"requiredScreenViewCount":1})";
    // In the first case the visit requirement of 0 is met, yet 0 views are not below a limit of 0.
    // In the last case the scroll hint is due but cannot be built, so it is logged and must not
    // block the one behind it.
    const std::vector<Case> cases{
        {"a limit of 0",
         R"({"type":"SearchScreenScrollHint","showLimit":0,"requiredScreenViewCount":0})",
         {HintType::SearchScreenScrollHint},
         std::nullopt,
         {}},
        {"no entry for the first type",
         mode,
         {HintType::SearchScreenScrollHint, HintType::SearchScreenChooseModeHint},
         HintType::SearchScreenChooseModeHint,
         {}},
        {"the first type has no template: dropped, the next one shows",
         scroll + "," + mode,
         {HintType::SearchScreenChooseModeHint},
         HintType::SearchScreenChooseModeHint,
         {"[HintControllerBase] Unable to show the hint SearchScreenScrollHint: the screen has no template for it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps counts and log lines from carrying over.
        SearchHints hints(c.hints, c.templates);
        hints.Focus();
        EXPECT_EQ(hints.controller->CurrentHint(), c.shown);
        EXPECT_THAT(hints.controller->HintQueue(), IsEmpty());
        EXPECT_EQ(hints.HintsOnScreen(), c.shown ? 1u : 0u);
        EXPECT_EQ(hints.errors.Lines(), c.errors);
    }
}

TEST(HintsTest, ViewCountsSurviveARestart)
{
    SearchHints hints(R"({"type":"SearchScreenScrollHint","showLimit":1,"requiredScreenViewCount":1})",
                      {HintType::SearchScreenScrollHint});
    hints.Focus();
    hints.ShowAndClose();
    // After the reload the new service is built from the pointers that services holds now, and it
    // needs its own Initialize because it starts without a config.
    hints.services.Reload();
    ASSERT_TRUE(hints.services.Start());
    HintService restarted(*hints.services.gameBalance, hints.analytics, hints.time, *hints.services.preferences);
    restarted.Initialize();
    EXPECT_TRUE(restarted.IsShowLimitReached(HintType::SearchScreenScrollHint));
    // Ten visits would satisfy the requirement of 1, so only the stored view can make this false.
    EXPECT_FALSE(restarted.NeedToShowHint(HintType::SearchScreenScrollHint, 10));
    // This type has no config entry, so its limit never counts as reached.
    EXPECT_FALSE(restarted.IsShowLimitReached(HintType::SearchScreenChooseModeHint));
}

} // namespace
} // namespace Orvane::Testing
