/*
 * Exercises the reader's on-screen controls: fading bars, scroll buttons, auto-scroll, the
 * next-episode pulse, hints and the side mask. The bars, scroll button, auto-scroll and pulse
 * fixtures build on one base that feeds a counting source through the row model into a real
 * scroller; the hint and side mask tests set up their own surroundings. Components are added to an
 * inactive node, given their parts, and only then activated. Tests raise input or events, step the
 * frame loop and read the resulting state. Frame stepping and the manual clock are separate, so a
 * test picks which of the two moves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/PreferenceStore.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/input/PointerEventData.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/ScrollView_testsupport.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/storage/AppPreferences.h"
#include "src/core/time/SleepTimeoutManager.h"
#include "src/core/time/TimeDoubles_testsupport.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/ReadPageViewModelConditions.h"
#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/ReadPageViewModelProviders.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/controls/ReadPageAutoScrollController.h"
#include "src/reader/controls/ReadPageHintControllerModes.h"
#include "src/reader/controls/ReadPageNextButtonViewController.h"
#include "src/reader/controls/ReadPageScrollButtons.h"
#include "src/reader/controls/ReadPageSideMask.h"
#include "src/reader/controls/ReadPageUiVisibilityController.h"
#include "src/reader/navigation/BreathAnimation.h"
#include "src/reader/navigation/ReadPageEpisodeRowButtonView.h"
#include "src/reader/screen/RectTransformSizeTracker.h"
#include "src/reader/controls/ReadPageHintController.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/hints/Hint.h"
#include "src/screens/hints/HintService.h"
#include "src/screens/hints/IHintController.h"
#include "src/ui/CustomScrollRect.h"
#include "src/ui/helpers/PointerClickHelper.h"
#include "src/ui/helpers/PointerDownUpHelper.h"
#include "src/ui/widgets/CanvasVisibilityController.h"

namespace Orvane::Reader {
namespace {

using Type = ReadPageViewModelType;

constexpr std::string_view RowPath = "Tests/ControlsRow";
constexpr std::string_view NextButtonPath = "Tests/ControlsNextButton";
// Rows share one height so that positions can be worked out by hand: row n starts at n * 100, and
// the 300 high view holds three whole rows.
constexpr float RowHeight = 100.0f;

// Stands in for the page loader. It is ready from the start, its requests complete at once, and it
// reports the same number of slices for whatever episode is asked about. Content and sizes stay
// empty, since the rows here get their height from the delegate.
class CountingSource final : public IReadPageRequestController {
public:
    void Initialize(std::shared_ptr<Protocol::ToonResource>) override { }
    bool IsReady() const override { return true; }
    void Reset() override { }
    void Dispose() override { }
    Platform::Task<> SendRequest(int) override { return Platform::Task<>::CompletedTask(); }
    int GetItemsCount(int) const override { return slices; }
    const std::string* GetItemContent(int, int) const override { return nullptr; }
    Platform::Vector2 GetItemSize(int, int) const override { return {}; }
    int GetCurrentPosition(int) const override { return 0; }
    int GetContentVersion(int) const override { return 0; }
    // Read when the row model is built, so a new value shows up only after the model and then the
    // scroller are reloaded; ReloadTitle does both in that order.
    int slices = 60;
};

// Builds the row order that the tests' arithmetic rests on. With 60 slices the title is row 0, the
// slices are rows 1 to 60, the end message is row 61 and the next-episode button row 62, with the
// footer after the episode's rows. Changing the order here shifts the positions used by the
// auto-scroll and pulse tests.
ReadPageViewModelProviders EpisodeRows()
{
    ReadPageViewModelProviders episode;
    episode.push_back(std::make_unique<ReadPageViewModelProvider>(Type::EpisodeTitle));
    episode.push_back(std::make_unique<ReadPageSliceViewModelProvider>());
    episode.push_back(std::make_unique<ReadPageViewModelProvider>(Type::EndMessage));
    episode.push_back(std::make_unique<ReadPageNextEpisodeButtonViewModelProvider>());
    ReadPageViewModelProviders top;
    // The episode's providers are moved because the list owns them through unique pointers and
    // can't be copied; the local list must not be used after this.
    top.push_back(std::make_unique<ReadPageEpisodeViewModelProvider>(std::move(episode), false));
    top.push_back(std::make_unique<ReadPageViewModelProvider>(Type::FooterButtons));
    return top;
}

// The reader's rows of a comic, each 100 high, in a 200 x 300 list on the manual clock.
class ReaderRows : public Platform::IRecyclingScrollerDelegate {
public:
    // Keeps a reference, not a copy, so the model has to outlive this delegate. Cell counts and
    // types are read from the model on each call, which means the scroller must be told to reload
    // whenever the model's rows change.
    explicit ReaderRows(const ReadPageViewModelProviderController& model) : _model(model) { }
    int GetNumberOfCells(Platform::RecyclingScroller&) override { return static_cast<int>(_model.ViewModels().size()); }
    float GetCellViewSize(Platform::RecyclingScroller&, int) override { return RowHeight; }
    Platform::RecyclingScrollerCellView& GetCellView(Platform::RecyclingScroller& scroller, int dataIndex, int) override
    {
        // The next-episode row gets its own template because the pulse needs the breath animation
        // on that cell; the other rows share a plain cell.
        const bool button = _model.ViewModels()[static_cast<std::size_t>(dataIndex)].Type() == Type::NextEpisodeButton;
        return scroller.GetCellView(button ? NextButtonPath : RowPath);
    }

private:
    const ReadPageViewModelProviderController& _model;
};

class ControlsTest : public ::testing::Test {
protected:
    // Runs in dependency order: templates before the first cells are made, the title before the
    // model builds its rows, and the rows before the scroller loads. The closing frame lets the
    // list settle before a test starts.
    ControlsTest()
    {
        auto& templates = Platform::TemplateRegistry::Shared();
        templates.Register(std::string(RowPath),
                           [](Platform::Node& root) { root.AddComponent<Platform::RecyclingScrollerCellView>(); });
        templates.Register(std::string(NextButtonPath), [](Platform::Node& root) {
            root.AddComponent<Platform::RecyclingScrollerCellView>();
            // The view and the animation sit on the cell's root node, which is where
            // PulseTest::Breath looks for the animation.
            root.AddComponent<ReadPageNextEpisodeButtonView>().SetBreathAnimation(
                &root.AddComponent<BreathAnimation>());
        });
        wrapper.Initialize(Testing::MakeToon(7, "comic", 2), 100);
        model.Init(scope);
        model.Reload();
        scroller = &f.viewNode.AddComponent<Platform::RecyclingScroller>();
        scroller->SetDelegate(&rows);
        scroller->ReloadData();
        f.loop.RunFrames(1);
    }
    // The registry is reached through a shared instance rather than owned by the fixture, so the
    // two templates are taken out again before the next test registers the same paths.
    ~ControlsTest() override
    {
        Platform::TemplateRegistry::Shared().Unregister(RowPath);
        Platform::TemplateRegistry::Shared().Unregister(NextButtonPath);
    }

    // A node under the canvas whose components get their settings before they wake.
    Platform::Node& Inactive(const std::string& name)
    {
        // The node is switched off right after creation, so components added later stay asleep
        // until the caller has passed in their parts and calls SetActive(true).
        Platform::Node& node = f.canvasNode.CreateChild(name);
        node.SetActive(false);
        return node;
    }
    // Replays a title load with another slice count. The count is set first because the model
    // reads it on reload, and the scroller goes last because it asks the delegate for the new
    // rows. Initializing the wrapper again is also what the controllers holding it see as a
    // reload.
    void ReloadTitle(int slices)
    {
        source.slices = slices;
        wrapper.Initialize(Testing::MakeToon(7, "comic", 2), 100);
        model.Reload();
        scroller->ReloadData();
    }
    void Seconds(double seconds)
    {
        // One frame counts as a hundredth of a second, so 0.31 gives 31 frames. Rounding matters
        // because a product such as 0.29 * 100 lands just below 29 in binary and would lose a
        // frame if truncated.
        for (long i = 0; i < std::lround(seconds * 100.0); ++i)
            f.loop.RunFrames(1);
    }

    // Members are built from top to bottom and lean on earlier ones: the wrapper on the
    // localization, the scope on the wrapper and the source, the rows on the model. Keep this
    // order when adding a member.
    Platform::ScrollViewFixture<UI::CustomScrollRect> f{0.0f};
    Testing::ReaderLocalization localization;
    ToonResourceWrapper wrapper{*localization.manager};
    CountingSource source;
    ReadPageViewModelScope scope{wrapper, source, nullptr};
    ReadPageViewModelProviderController model{EpisodeRows()};
    ReaderRows rows{model};
    Platform::RecyclingScroller* scroller = nullptr;
    // Moved only by assigning to its current time in a test; stepping frames through Seconds is a
    // separate action.
    Testing::ManualTime time;
};

// --- bars ---

class BarsTest : public ControlsTest {
protected:
    BarsTest()
    {
        Platform::Node& node = Inactive("Bars");
        // The canvas group sits on a child node, so the bars can be deactivated after a fade while
        // the controller on the parent stays active and keeps receiving taps.
        bars = &node.CreateChild("Group").AddComponent<Platform::CanvasGroup>();
        tapArea = &node.AddComponent<UI::PointerClickHelper>();
        overlayTap = &node.AddComponent<UI::PointerClickHelper>();
        controller = &node.AddComponent<ReadPageUiVisibilityController>();
        controller->SetParts(f.scroll, tapArea, bars, nullptr, overlayTap);
        controller->Construct(wrapper);
        // Both notifications go into one list, so a test can check the order of starts and ends as
        // well as their number.
        started = controller->OnUiVisibilityChangeStarted().Subscribe(
            [this](bool v) { events.push_back(v ? "start show" : "start hide"); });
        finished = controller->OnUiVisibilityChangeFinished().Subscribe(
            [this](bool v) { events.push_back(v ? "end show" : "end hide"); });
        node.SetActive(true);
    }
    void BeginDrag() { f.scroll->OnBeginDragEvent.Invoke(drag); }
    void EndDrag() { f.scroll->OnEndDragEvent.Invoke(drag); }

    Platform::CanvasGroup* bars = nullptr;
    UI::PointerClickHelper* tapArea = nullptr;
    UI::PointerClickHelper* overlayTap = nullptr;
    ReadPageUiVisibilityController* controller = nullptr;
    Platform::PointerEventData drag;
    std::vector<std::string> events;
    // Declared after the event list, so the subscriptions are destroyed before the list their
    // callbacks write to.
    Platform::Subscription started;
    Platform::Subscription finished;
};

TEST_F(BarsTest, ATapFadesTheBarsInOverThreeTenthsAndASecondTapFadesThemOut)
{
    EXPECT_FALSE(controller->IsUiVisible());
    EXPECT_FALSE(bars->GetNode().ActiveSelf());

    tapArea->OnPointerClick().Invoke();
    EXPECT_TRUE(controller->IsUiVisible());
    EXPECT_TRUE(bars->GetNode().ActiveSelf());
    // Halfway through a 0.3 s fade the alpha should be somewhere near the middle. The wide band
    // from 0.2 to 0.8 leaves the easing curve free.
    Seconds(0.15);
    EXPECT_GT(bars->Alpha(), 0.2f);
    EXPECT_LT(bars->Alpha(), 0.8f);
    EXPECT_THAT(events, ::testing::ElementsAre("start show"));
    // Brings the total to 0.31 s, one frame past the fade's length, so the last step and the end
    // notification have both happened.
    Seconds(0.16);
    EXPECT_FLOAT_EQ(bars->Alpha(), 1.0f);
    EXPECT_THAT(events, ::testing::ElementsAre("start show", "end show"));

    // The second tap goes through the overlay's click helper, so the test covers both tap sources.
    overlayTap->OnPointerClick().Invoke();
    Seconds(0.31);
    EXPECT_FLOAT_EQ(bars->Alpha(), 0.0f);
    EXPECT_FALSE(bars->GetNode().ActiveSelf());
    EXPECT_THAT(events, ::testing::ElementsAre("start show", "end show", "start hide", "end hide"));
}

TEST_F(BarsTest, ATapDuringADragDoesNothingAndADragHidesVisibleBars)
{
    BeginDrag();
    tapArea->OnPointerClick().Invoke();
    EXPECT_FALSE(controller->IsUiVisible());
    // The drag has to end before the next tap, since taps are ignored for as long as it lasts.
    EndDrag();

    tapArea->OnPointerClick().Invoke();
    Seconds(0.31);
    ASSERT_TRUE(controller->IsUiVisible());
    BeginDrag();
    // The visible flag drops as soon as the drag begins, while the node stays until the fade is
    // over; hence the wait before the next check.
    EXPECT_FALSE(controller->IsUiVisible());
    Seconds(0.31);
    EXPECT_FALSE(bars->GetNode().ActiveSelf());
    EndDrag();
}

TEST_F(BarsTest, AReloadOfTheTitleHidesTheBarsAtOnceEvenMidFade)
{
    tapArea->OnPointerClick().Invoke();
    // Stops a third of the way into the 0.3 s fade, so the reload has a running animation to
    // cancel. The later 0.3 s would be enough for that fade to reach full alpha if it were still
    // alive.
    Seconds(0.1);
    ReloadTitle(60);
    EXPECT_FALSE(controller->IsUiVisible());
    EXPECT_FLOAT_EQ(bars->Alpha(), 0.0f);
    EXPECT_FALSE(bars->GetNode().ActiveSelf());
    Seconds(0.3);
    EXPECT_FLOAT_EQ(bars->Alpha(), 0.0f) << "the killed fade does not finish later";
}

// --- scroll buttons ---

class ScrollButtonsTest : public BarsTest {
protected:
    // Builds on the bars fixture because the buttons need a working visibility controller to
    // follow. The up and down buttons themselves are left null, as these tests look only at
    // visibility.
    ScrollButtonsTest()
    {
        Platform::Node& node = Inactive("ScrollButtons");
        pair = &Visibility(node, "Pair");
        top = &Visibility(node, "Top");
        bottom = &Visibility(node, "Bottom");
        auto& buttons = node.AddComponent<ReadPageScrollButtons>();
        buttons.SetScreenParts(scroller, &dataUpdated, nullptr, controller);
        buttons.SetButtons(pair, top, bottom, nullptr, nullptr);
        node.SetActive(true);
        f.loop.RunFrames(1);
    }
    // Makes a child with its own canvas group, so the pair, the top button and the bottom button
    // can be shown and hidden independently.
    UI::CanvasVisibilityController& Visibility(Platform::Node& parent, const std::string& name)
    {
        Platform::Node& node = parent.CreateChild(name);
        auto& group = node.AddComponent<Platform::CanvasGroup>();
        auto& visibility = node.AddComponent<UI::CanvasVisibilityController>();
        visibility.SetCanvasGroups({&group});
        return visibility;
    }
    Platform::Event<> dataUpdated;
    UI::CanvasVisibilityController* pair = nullptr;
    UI::CanvasVisibilityController* top = nullptr;
    UI::CanvasVisibilityController* bottom = nullptr;
};

TEST_F(ScrollButtonsTest, ThePairShowsOnlyWhileTheBarsAreHidden)
{
    // The pair starts out hidden even though the bars are hidden too; it first appears when the
    // bars go from shown to hidden. No frame runs between the taps, so it reacts to the change
    // itself and doesn't wait for the fade to end.
    EXPECT_FALSE(pair->IsVisible());
    tapArea->OnPointerClick().Invoke();
    EXPECT_FALSE(pair->IsVisible());
    tapArea->OnPointerClick().Invoke();
    EXPECT_TRUE(pair->IsVisible());
}

TEST_F(ScrollButtonsTest, EachButtonHidesWithinHalfAPercentOfItsEnd)
{
    struct Case {
        float normalized;
        bool top;
        bool bottom;
    };
    // The values sit on either side of the 0.005 limit. At 0.004 the top button is hidden and at
    // 0.006 it shows; likewise 0.994 is 0.006 from the end and keeps the bottom button, while
    // 0.996 is 0.004 away and hides it.
    const Case cases[] = {{0.0f, false, true},  {0.004f, false, true}, {0.006f, true, true}, {0.5f, true, true},
                          {0.994f, true, true}, {0.996f, true, false}, {1.0f, true, false}};
    for (const Case& c : cases) {
        scroller->SetScrollPosition(c.normalized * scroller->ScrollSize());
        // The event is raised by hand after the jump, so the check doesn't depend on the list
        // reporting its own movement.
        dataUpdated.Invoke();
        EXPECT_EQ(top->IsVisible(), c.top) << c.normalized;
        EXPECT_EQ(bottom->IsVisible(), c.bottom) << c.normalized;
    }
}

TEST_F(ScrollButtonsTest, ScrollingTheListUpdatesTheButtons)
{
    scroller->SetScrollPosition(0.0f);
    dataUpdated.Invoke();
    ASSERT_FALSE(top->IsVisible());
    // After the drag the data event isn't raised again, so the top button's appearance has to come
    // from the scrolling itself.
    f.input.Drag({100, 50}, {100, 250}, 4);
    Seconds(0.5);
    EXPECT_TRUE(top->IsVisible());
}

// --- auto-scroll ---

class AutoScrollTest : public ControlsTest {
protected:
    AutoScrollTest()
    {
        Platform::Node& node = Inactive("AutoScroll");
        Platform::RectTransform& rect = node.Transform();
        // The reading area: the list's own rectangle.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({200, 300});
        press = &node.AddComponent<UI::PointerDownUpHelper>();
        autoScroll = &node.AddComponent<ReadPageAutoScrollController>();
        autoScroll->SetScreenParts(scroller, &model, press);
        // No sleep manager is passed here; the test of the screen timeout builds its own
        // controller with one.
        autoScroll->Construct(nullptr, &time, &wrapper);
        changed = autoScroll->OnAutoScrollModeChanged().Subscribe([this] { ++changes; });
        node.SetActive(true);
    }
    // Returns the distance covered while stepping frames. Starting from the current position lets
    // calls be chained to measure successive stretches of one run.
    float Moved(double seconds)
    {
        const float before = scroller->ScrollPosition();
        Seconds(seconds);
        return scroller->ScrollPosition() - before;
    }
    UI::PointerDownUpHelper* press = nullptr;
    ReadPageAutoScrollController* autoScroll = nullptr;
    int changes = 0;
    Platform::Subscription changed;
};

TEST_F(AutoScrollTest, EachSpeedMovesTheListAtItsRateOnceTheRampIsOver)
{
    struct Case {
        const char* key;
        float unitsPerSecond;
    };
    for (const Case& c : {Case{"half", 150.0f}, Case{"one", 300.0f}, Case{"oneAndAHalf", 450.0f}}) {
        // Going back to the top keeps each run far from the row that switches auto-scroll off:
        // even 1.3 s at 450 units covers only 585, while that row starts at 6100.
        scroller->SetScrollPosition(0.0f);
        autoScroll->TrySetScrollOption(c.key, true);
        // Only the first run starts from rest; a later one goes on from the elapsed run time.
        const float ramp = Moved(0.3);
        EXPECT_GT(ramp, 0.0f) << c.key;
        // Starting and stopping each raise a notice, so the counter reads 1 only in the first run
        // and 3 and 5 in the later ones. For the first speed the limit is 150 * 0.3 * 0.75 = 33.75
        // units, against 45 at full speed.
        if (changes == 1) {
            EXPECT_LT(ramp, c.unitsPerSecond * 0.3f * 0.75f) << c.key << ": the ramp starts slowly";
        }
        // The tolerance of two percent is 3 units at the slowest speed, so the ramp must be
        // practically over once the first 0.3 s have passed.
        EXPECT_NEAR(Moved(1.0), c.unitsPerSecond, c.unitsPerSecond * 0.02f) << c.key;
        autoScroll->StopAutoScrolling();
    }
    // Three runs, each with one notice for the start and one for the stop.
    EXPECT_EQ(changes, 6);
    EXPECT_NEAR(Moved(1.0), 0.0f, 1e-3f);
}

TEST_F(AutoScrollTest, TheOptionsAndAnUnknownKeyMeaningOff)
{
    ASSERT_EQ(autoScroll->ScrollOptions().size(), 4u);
    EXPECT_EQ(autoScroll->ScrollOptions()[0].key, "off");
    EXPECT_EQ(autoScroll->ScrollOptions()[0].displayValue, "toggle_off");
    EXPECT_TRUE(autoScroll->ScrollOptions()[0].isLocKey);
    EXPECT_EQ(autoScroll->CurrentOptionKey(), "off");
    // The option does change here, only without a notice. That is why the next call, with the
    // notice asked for, finds the same option and raises nothing.
    autoScroll->TrySetScrollOption("one", false);
    EXPECT_EQ(changes, 0) << "no notice asked";
    autoScroll->TrySetScrollOption("one", true);
    EXPECT_EQ(changes, 0) << "the same option changes nothing";
    // The key isn't among the options, so the choice falls back to off. That is a real change from
    // "one", hence the single notice.
    autoScroll->TrySetScrollOption("two", true);
    EXPECT_EQ(autoScroll->CurrentOptionKey(), "off");
    EXPECT_FALSE(autoScroll->IsAutoScrolling());
    EXPECT_EQ(changes, 1);
}

TEST_F(AutoScrollTest, AFingerHeldLongerThanTwoTenthsPausesButAQuickTapDoesNot)
{
    autoScroll->TrySetScrollOption("one", true);
    Seconds(0.5);
    press->OnPointerDown().Invoke();
    // The length of the press is judged on the manual clock, while movement comes from the frames.
    // 150 ms is within the limit of 200, and the further 100 ms below makes 250, which is past it.
    time.now = time.now + TimeSpan::FromMilliseconds(150);
    // At 300 units a second, 0.1 s covers about 30, so more than 20 shows that the speed was not
    // cut.
    EXPECT_GT(Moved(0.1), 20.0f) << "a quick touch keeps scrolling";
    time.now = time.now + TimeSpan::FromMilliseconds(100);
    EXPECT_FLOAT_EQ(Moved(0.5), 0.0f) << "held past 0.2 s";
    press->OnPointerUp().Invoke();
    const float resumed = Moved(0.1);
    EXPECT_GT(resumed, 0.0f);
    // Full speed would cover 30 units in this time. Staying below 15 shows that the run starts
    // over from a low speed after the pause, although the chosen option was kept.
    EXPECT_LT(resumed, 30.0f * 0.5f) << "the speed ramps up again";
    EXPECT_EQ(autoScroll->CurrentOptionKey(), "one");
}

TEST_F(AutoScrollTest, AFlingPausesAndTheRampStartsAgain)
{
    autoScroll->TrySetScrollOption("one", true);
    Seconds(0.5);
    // Sets the list's own velocity, as a fling would. The controller yields within a frame by
    // dropping its modifier to zero, but auto-scroll stays switched on.
    scroller->SetVelocity({0, 500});
    f.loop.RunFrames(1);
    EXPECT_FLOAT_EQ(autoScroll->CurrentSpeedModifier(), 0.0f);
    scroller->SetVelocity({0, 0});
    f.loop.RunFrames(1);
    EXPECT_LT(autoScroll->CurrentSpeedModifier(), 0.1f);
    EXPECT_TRUE(autoScroll->IsAutoScrolling());
}

TEST_F(AutoScrollTest, TheRowAfterTheLastLoadedEpisodeComingIntoViewSwitchesItOff)
{
    // Title, 60 slices, end message: the end message is row 61, its top at 6100.
    autoScroll->TrySetScrollOption("oneAndAHalf", true);
    // Puts the view's lower edge at 6000, which is 100 short of the end message. Even full speed
    // would need more than 0.2 s for that, and the ramp makes it longer, so the option is still on
    // after 0.3 s and off by 0.8 s.
    scroller->SetScrollPosition(6100.0f - 300.0f - 100.0f);
    Seconds(0.3);
    EXPECT_EQ(autoScroll->CurrentOptionKey(), "oneAndAHalf");
    Seconds(0.5);
    EXPECT_EQ(autoScroll->CurrentOptionKey(), "off");
    EXPECT_EQ(changes, 2);
    const float stoppedAt = scroller->ScrollPosition();
    // The view meets the row at position 5800; the extra 10 units allow for about two frames at
    // 4.5 units each.
    EXPECT_LT(stoppedAt, 6100.0f - 300.0f + 10.0f);
    EXPECT_FLOAT_EQ(Moved(0.5), 0.0f);
}

TEST_F(AutoScrollTest, AReloadOfTheTitleSwitchesItOffButAnAppendedEpisodeDoesNot)
{
    autoScroll->TrySetScrollOption("one", true);
    // Appending leaves the current title in place, so reading on into the next episode must not
    // interrupt the scrolling. Initializing the wrapper again, as ReloadTitle does, ends it.
    wrapper.AppendLoadedEpisode(101);
    EXPECT_EQ(autoScroll->CurrentOptionKey(), "one");
    ReloadTitle(60);
    EXPECT_EQ(autoScroll->CurrentOptionKey(), "off");
    EXPECT_EQ(changes, 2);
}

// Uses the base fixture because the controller needs a sleep manager in Construct. The device's
// own timeout of 30 must come back both after a normal stop and when the node is destroyed in the
// middle of a run.
TEST_F(ControlsTest, TheScreenStaysAwakeWhileScrollingAndMayDimAgainOnceTheReaderCloses)
{
    Orvane::Testing::TestDevice device;
    device.info.SetSleepTimeout(30);
    SleepTimeoutManager sleep(device.info);
    sleep.Initialize();
    Platform::Node& node = Inactive("AutoScroll");
    auto& autoScroll = node.AddComponent<ReadPageAutoScrollController>();
    autoScroll.Construct(&sleep, &time, &wrapper);
    node.SetActive(true);
    autoScroll.TrySetScrollOption("half", true);
    EXPECT_EQ(device.info.SleepTimeout(), Platform::DeviceInfo::SleepTimeoutNeverSleep);
    autoScroll.StopAutoScrolling();
    EXPECT_EQ(device.info.SleepTimeout(), 30);
    autoScroll.TrySetScrollOption("one", true);
    // Destroyed while scrolling is still on, to cover a reader closed without a stop. It also
    // removes the controller before the local sleep manager it points to goes out of scope.
    node.Destroy();
    f.loop.RunFrames(1);
    EXPECT_EQ(device.info.SleepTimeout(), 30);
}

// --- next-episode pulse ---

class PulseTest : public ControlsTest {
protected:
    PulseTest()
    {
        // Three rows of 100 fill the 300 high view exactly, which puts the button on screen
        // without scrolling.
        ReloadTitle(0); // title, end message, next button: all on screen
        Platform::Node& node = Inactive("Pulse");
        pulse = &node.AddComponent<ReadPageNextButtonViewController>();
        pulse->SetScreenParts(scroller, &f.viewNode.Transform(), &dataUpdated);
        pulse->Construct(model, 5.0f);
        node.SetActive(true);
        f.loop.RunFrames(1);
    }
    // Searches the cells now in view for the one with a breath animation. Cells are recycled, so
    // the lookup is repeated on each call instead of keeping a reference. It throws if the button
    // is out of view, so a test of that case has to ask the controller instead.
    BreathAnimation& Breath() const
    {
        for (int i = scroller->StartDataIndex(); i <= scroller->EndDataIndex(); ++i)
            if (auto* cell = scroller->GetCellViewAtDataIndex(i);
                cell && cell->GetNode().GetComponent<BreathAnimation>())
                return *cell->GetNode().GetComponent<BreathAnimation>();
        throw std::logic_error("no next-episode button on screen");
    }
    float Scale() const { return Breath().Transform().LocalScale().x; }
    Platform::Event<> dataUpdated;
    ReadPageNextButtonViewController* pulse = nullptr;
};

TEST_F(PulseTest, AfterFiveIdleSecondsTheButtonBreathesToNinetySixPercentOverASecondEachWay)
{
    Seconds(4.9);
    EXPECT_FALSE(Breath().IsRunning());
    int frames = 0;
    // Finds the frame on which the pulse starts. About 10 more frames complete the five seconds,
    // and the cap of 20 keeps a pulse that never starts from hanging the test.
    while (!Breath().IsRunning() && frames < 20) {
        f.loop.RunFrames(1);
        ++frames;
    }
    ASSERT_TRUE(Breath().IsRunning());
    EXPECT_NEAR(frames, 10, 1) << "five seconds of idling";
    float lowest = 1.0f;
    double lowestAt = 0.0;
    for (int frame = 1; frame <= 200; ++frame) {
        f.loop.RunFrames(1);
        // The strict comparison keeps the first frame at which the minimum is reached, which is
        // the time checked below: frame 100, give or take 2.
        if (Scale() < lowest) {
            lowest = Scale();
            lowestAt = frame / 100.0;
        }
    }
    EXPECT_NEAR(lowest, 0.96f, 1e-3f);
    EXPECT_NEAR(lowestAt, 1.0, 0.02);
    EXPECT_NEAR(Scale(), 1.0f, 2e-3f) << "back up after the second second";
}

TEST_F(PulseTest, ADataUpdateOfTheListStopsThePulseAndPutsTheScaleBack)
{
    // Half a second into the pulse the scale is clearly below 1, so the check for 1 after the
    // update proves a reset.
    Seconds(5.5);
    ASSERT_TRUE(Breath().IsRunning());
    ASSERT_LT(Scale(), 0.999f);
    dataUpdated.Invoke();
    EXPECT_FALSE(Breath().IsRunning());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(pulse->IsAnimationLaunched());
}

TEST_F(PulseTest, AFingerOnTheScreenStartsTheIdleTimeAgain)
{
    Seconds(4.0);
    f.input.PressAndHold({100, 100}, 500);
    // Without a restart, 4 s before the touch and 4 s after it would be well past the limit of
    // five. The further 1.1 s brings the time since the touch to 5.1 s.
    Seconds(4.0);
    EXPECT_FALSE(Breath().IsRunning());
    Seconds(1.1);
    EXPECT_TRUE(Breath().IsRunning());
}

TEST_F(PulseTest, AButtonOutOfViewDoesNotPulse)
{
    // With 30 slices the button is row 32 and starts at 3200, far below the view.
    ReloadTitle(30);
    dataUpdated.Invoke();
    Seconds(6);
    EXPECT_FALSE(pulse->IsAnimationLaunched());
}

// --- hints ---

class RecordingHints final : public IHintController {
public:
    // Records each offer instead of filtering it, so the mode tests see exactly what was offered
    // and with which count.
    void TryEnqueueHint(HintType type, int screenViewCount) override
    {
        offered.emplace_back(static_cast<int>(type), screenViewCount);
    }
    std::vector<std::pair<int, int>> offered;
};

class HintModesTest : public ::testing::Test {
protected:
    Platform::Testing::TempFolder temp;
    Platform::PreferenceStore store{temp / "prefs.json"};
    StorageSystem::AppPreferences preferences{store};
    RecordingHints hints;
};

// Comics and novels count their showings under separate preference keys, so the second case also
// starts from 1. Each expected pair is the hint type as an integer and the showing count.
TEST_F(HintModesTest, EachShowingCountsAndOffersTheContentTypesHintsWithTheCount)
{
    using Protocol::ToonTypeSingle;
    struct Case {
        ToonTypeSingle type;
        const char* counter;
        std::vector<std::pair<int, int>> onOpen;
        std::pair<int, int> openMenu;
    };
    const Case cases[] = {
        {ToonTypeSingle::Comic, "ReadPageScreenViewCount", {{0, 1}, {1, 1}, {3, 1}}, {2, 1}},
        {ToonTypeSingle::Novel, "NovelReadPageScreenViewCount", {{6, 1}, {7, 1}, {9, 1}}, {8, 1}},
    };
    for (const Case& c : cases) {
        hints.offered.clear();
        auto mode = ReadPageHintControllerModeFactory::CreateOrReuse(c.type, hints, nullptr, preferences);
        ASSERT_TRUE(mode->ProcessScreenOpen());
        EXPECT_EQ(preferences.GetInt(c.counter), 1);
        mode->EnqueueHintsOnScreenOpen();
        EXPECT_EQ(hints.offered, c.onOpen);
        // Cleared so that the next check sees only what opening the menu offers.
        hints.offered.clear();
        mode->TryEnqueueOpenMenuHint();
        EXPECT_THAT(hints.offered, ::testing::ElementsAre(c.openMenu));
    }
}

// A null result means that the mode passed in already fits and the caller should keep it;
// otherwise the caller receives a new one. Types without hints, and a missing type, get a new
// dummy even when the current mode is one already.
TEST_F(HintModesTest, TheFactoryKeepsAModeOfTheWantedKindAndGivesShowsAndAudioNoHints)
{
    using Protocol::ToonTypeSingle;
    auto comic = ReadPageHintControllerModeFactory::CreateOrReuse(ToonTypeSingle::Comic, hints, nullptr, preferences);
    EXPECT_EQ(ReadPageHintControllerModeFactory::CreateOrReuse(ToonTypeSingle::Comic, hints, comic.get(), preferences),
              nullptr);
    EXPECT_NE(ReadPageHintControllerModeFactory::CreateOrReuse(ToonTypeSingle::Novel, hints, comic.get(), preferences),
              nullptr);
    for (std::optional<ToonTypeSingle> type :
         {std::optional(ToonTypeSingle::Show), std::optional(ToonTypeSingle::Audio), std::optional<ToonTypeSingle>()}) {
        auto dummy = ReadPageHintControllerModeFactory::CreateOrReuse(type, hints, comic.get(), preferences);
        ASSERT_NE(dummy, nullptr);
        EXPECT_FALSE(dummy->ProcessScreenOpen());
        EXPECT_NE(ReadPageHintControllerModeFactory::CreateOrReuse(type, hints, dummy.get(), preferences), nullptr)
            << "a fresh dummy each time";
    }
    EXPECT_TRUE(hints.offered.empty());
}

// The reader's hint controller over the hint service, every reader hint due from the first visit.
class HintControllerTest : public ::testing::Test {
protected:
    HintControllerTest()
    {
        std::string hints;
        for (const char* type :
             {"ReadPageScrollHint", "ReadPageShowUiHint", "ReadPageOpenMenuHint", "ReadPageChangeEpisodeHint"})
            hints += std::string(hints.empty() ? "" : ",") + R"({"type":")" + type +
                     R"(","showLimit":5,"requiredScreenViewCount":1})";
        // The served config has to be in place before the services start, and the hint service is
        // initialized after them. With a required count of 1, each of the four hints is due on the
        // first showing.
        services.sdk.remoteConfig.served = {
            {"hints_config", R"({"version":{"major":1,"minor":1},"hints":[)" + hints + "]}"}};
        // An EXPECT is used because the fatal ASSERT macros return from the function and so can't
        // be used in a constructor.
        EXPECT_TRUE(services.Start());
        service.Initialize();
        wrapper.Initialize(Testing::MakeToon(7, "comic", 1), 100);
        Platform::Node& root = scene.CreateNode("Reader");
        root.SetActive(false);
        tap = &root.AddComponent<UI::PointerClickHelper>();
        bars = &root.AddComponent<ReadPageUiVisibilityController>();
        // The bars get only a tap source here; the hint tests need the visibility change, not a
        // fade or a list.
        bars->SetParts(nullptr, tap, nullptr, nullptr, nullptr);
        bars->Construct(wrapper);
        controller = &root.AddComponent<ReadPageHintController>();
        controller->SetScreenParts(
            &screenShown, [] { return std::string("toon_read_page"); }, bars);
        controller->Construct(wrapper, services.preferences.get());
        controller->SetHintService(&service);
        controller->SetHintContainer(&root.CreateChild("Hints"));
        std::vector<HintTemplate> templates;
        for (HintType type : {HintType::ReadPageScrollHint, HintType::ReadPageShowUiHint,
                              HintType::ReadPageOpenMenuHint, HintType::ReadPageChangeEpisodeHint})
            templates.push_back({type, [](Platform::Node& node) {
                                     auto& hint = node.AddComponent<Hint>();
                                     hint.SetCanvasGroup(&node.AddComponent<Platform::CanvasGroup>());
                                     hint.SetPointerClickHelper(&node.AddComponent<UI::PointerClickHelper>());
                                 }});
        controller->SetHintTemplates(std::move(templates));
        root.SetActive(true);
        services.loop.RunFrames(1);
    }
    int Visits() const { return services.preferences->GetInt("ReadPageScreenViewCount", 0); }

    // Comes first because the hint service and the scene below are built from its members.
    Config::Testing::ConfigServices services{Config::ConfigToolHelper::CollectDefaults()};
    Orvane::Testing::Journal journal;
    Orvane::Testing::RecordingAnalytics analytics{journal};
    Testing::ManualTime time;
    HintService service{*services.gameBalance, analytics, time, *services.preferences};
    Platform::Scene scene{services.loop};
    Testing::ReaderLocalization localization;
    ToonResourceWrapper wrapper{*localization.manager};
    Platform::Event<> screenShown;
    UI::PointerClickHelper* tap = nullptr;
    ReadPageUiVisibilityController* bars = nullptr;
    ReadPageHintController* controller = nullptr;
};

TEST_F(HintControllerTest, AComicsFirstShowingShowsTheScrollHintAndQueuesTheOthersAndTheBarsAddTheMenuHint)
{
    screenShown.Invoke();
    EXPECT_EQ(Visits(), 1);
    // The first hint is taken from the queue to be shown, so only the other two remain in it. The
    // tap then shows the bars, which adds the menu hint at the back.
    EXPECT_EQ(controller->CurrentHint(), HintType::ReadPageScrollHint);
    EXPECT_THAT(controller->HintQueue(),
                ::testing::ElementsAre(HintType::ReadPageShowUiHint, HintType::ReadPageChangeEpisodeHint));
    tap->OnPointerClick().Invoke();
    EXPECT_THAT(controller->HintQueue(),
                ::testing::ElementsAre(HintType::ReadPageShowUiHint, HintType::ReadPageChangeEpisodeHint,
                                       HintType::ReadPageOpenMenuHint));
}

TEST_F(HintControllerTest, AShowTitleGetsNoHintsAndItsShowingsAreNotCounted)
{
    auto show = Testing::MakeToon(8, "show", 1);
    // Replaces the comic from the fixture before the first showing, so the type is taken from the
    // wrapper's current title and not from the one present at construction.
    wrapper.Initialize(show, 100);
    screenShown.Invoke();
    tap->OnPointerClick().Invoke();
    EXPECT_EQ(Visits(), 0);
    EXPECT_FALSE(controller->CurrentHint().has_value());
    EXPECT_TRUE(controller->HintQueue().empty());
}

// --- side mask ---

TEST(SideMaskTest, TheMaskShowsOnlyWhenWiderThan1080)
{
    Platform::ScrollViewFixture<> f;
    for (const auto& [width, shown] : {std::pair{1080.0f, false}, std::pair{1081.0f, true}, std::pair{720.0f, false}}) {
        Platform::Node& node = f.canvasNode.CreateChild("Side");
        node.SetActive(false);
        node.Transform().SetSizeDelta({width, 100});
        auto& tracker = node.AddComponent<RectTransformSizeTracker>();
        // The mask is a child, so hiding it leaves the component and the size tracker on the
        // parent active and able to show it again.
        Platform::Node& mask = node.CreateChild("Mask");
        auto& sideMask = node.AddComponent<ReadPageSideMask>();
        sideMask.SetMask(&mask);
        sideMask.Construct(tracker);
        node.SetActive(true);
        f.loop.RunFrames(1);
        EXPECT_EQ(mask.ActiveSelf(), shown) << width;
        // Picks a width on the other side of 1080: a shown mask shrinks to 1000 and a hidden one
        // grows to 1200. Two frames are allowed for the tracker to notice and the mask to follow.
        node.Transform().SetSizeDelta({shown ? 1000.0f : 1200.0f, 100});
        f.loop.RunFrames(2);
        EXPECT_EQ(mask.ActiveSelf(), !shown) << width << " after a resize";
        node.Destroy();
        f.loop.RunFrames(1);
    }
}

} // namespace
} // namespace Orvane::Reader
