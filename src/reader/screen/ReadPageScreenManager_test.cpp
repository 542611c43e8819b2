/*
 * Drives the reader's open flow against a fake content client: a test asks the manager to open an
 * episode, runs the manual loop until the request is recorded, then answers or fails that request.
 * A full open asks for the title, then the story's other formats, then the episode's strip, and
 * each request waits for the answer before it, so tests must answer in that order. The outcome is
 * read from the screen, the input blocker, the popups and the error lines. The scrolling tests
 * reuse the same fixture with an episode that has slices.
 */
#include "src/reader/screen/ReadPageScreenManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/screen/ReadPageScrollController.h"
#include "src/reader/screen/ReaderScreenRig_testsupport.h"

namespace Orvane::Reader {
namespace {

using nlohmann::json;
using Orvane::Testing::ErrorLines;

// Drops the events, so the rig has an analytics controller and no test has to expect calls on it.
// The using-declaration is needed because an override hides the base's other overloads of the same
// name.
class NoAnalytics final : public Analytics::IAnalyticsController {
public:
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>&) override
    {
    }
};

// The open flow over a content client whose answers the test gives, call by call.
class ReadPageScreenManagerTest : public ::testing::Test {
public:
    // The body of a title answer. Episodes are numbered and named by position, not by id: {100,
    // 101} gives id 100 the number 1 and the name "Episode 1", and id 101 the number 2 and the
    // name "Episode 2". An empty storyGroup makes a title that belongs to no story.
    static std::string Title(int toonId, const std::string& storyGroup, const std::vector<int>& episodeIds)
    {
        json episodes = json::array();
        for (std::size_t i = 0; i < episodeIds.size(); ++i)
            episodes.push_back({{"id", episodeIds[i]},
                                {"number", static_cast<int>(i) + 1},
                                {"title", "Episode " + std::to_string(i + 1)},
                                {"locales", {"en"}}});
        return json{{"data",
                     {{"id", toonId},
                      {"type", "comic"},
                      {"title", "Title"},
                      {"story_group_id", storyGroup},
                      {"episodes", episodes}}}}
            .dump();
    }
    // An episode without slices, so nothing holds the blocker for pictures.
    static std::string EmptyStrip() { return json{{"data", {{"version", 3}, {"media", json::array()}}}}.dump(); }
    // A successful answer with an empty list. Unlike a failed request, it lets the open go on.
    static std::string NoOtherFormats() { return json{{"data", json::array()}}.dump(); }

    // The index of the last call to the path, -1 when none.
    int CallTo(const std::string& path) const
    {
        // Counts down so that the newest match wins. The test of i comes before its decrement, so
        // the unsigned index runs from size - 1 to 0 and an empty list never enters the body.
        for (std::size_t i = client.calls.size(); i-- > 0;)
            if (client.calls[i].url.find(path) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
    // Answers the newest call whose URL contains the path with status 200, then runs two frames so
    // that the waiting load can resume and send its next request.
    void Answer(const std::string& path, const std::string& body)
    {
        const int call = CallTo(path);
        // Keeps -1 from becoming a huge index. The assertion leaves only this helper: the calling
        // test records the failure and runs on.
        ASSERT_GE(call, 0) << path;
        client.Answer(static_cast<std::size_t>(call), 200, body);
        loop.RunFrames(2);
    }
    // Thirty frames of 16 ms are 480 ms of the manual clock. The few calls in a test stay far
    // below the 20 seconds of the safety time-out, so a blocker found released was released by the
    // flow itself.
    void Settle() { loop.RunFrames(30); }
    // Checks the screen and the wrapper first, because both are null before an open and after a
    // failed one.
    bool Opened(int episodeId) const
    {
        return rig.Screen() && rig.Manager().GetToonResourceWrapper() &&
               rig.Manager().GetToonResourceWrapper()->CurrentEpisodeId() == episodeId;
    }

    // The order of these members matters: each is built after the ones it refers to and destroyed
    // before them, with the rig last to be built and first to go. frameStep is a member only so
    // that its initialiser sets the step before the later members exist.
    Platform::Loop loop{Platform::ClockMode::Manual};
    // Frames of a 60 Hz screen, so that the blocker's fades end.
    bool frameStep = (loop.SetManualFrameStep(16), true);
    // The texts the reader and its popups show.
    Localization::Testing::LocalizationHarness texts{std::string(
        R"({"timestamp": 1, "localizationDictionary": {"en": {"oops_popup": "Oops", "no_connection_popup": "No )"
        R"(connection", "content_error_popup": "Not opened", "ok_btn": "OK", "episode_num": "Episode ${num}"}}})")};
    std::unique_ptr<Localization::LocalizationManager> localization =
        texts.MakeManager(Platform::SystemLanguage::English);
    Testing::FakeUserProfile user;
    Testing::MemoryStorage storage;
    StorageSystem::AccountSpecificStorage accountStorage{user, storage};
    Orvane::Testing::FakeGameClient client;
    UI::ContentLoaderPool loaders{nullptr};
    NoAnalytics analytics;
    Testing::ReaderRig rig{loop, client, *localization, accountStorage, user, user, analytics, loaders};
};

// Opens episode 100 and then 101 before any answer, and lets the older title answer arrive last or
// first. Both orders must end alike: 101 on the screen, one opened event, no popup from the
// superseded load and the blocker released.
TEST_F(ReadPageScreenManagerTest, OfOverlappingOpensOnlyTheNewestReachesTheScreen)
{
    struct Case {
        const char* name;
        bool olderAnswersFirst;
    };
    for (const Case c : {Case{"older answers last", false}, Case{"older answers first", true}}) {
        SCOPED_TRACE(c.name);
        // The indexes used below count from an empty log: in each round call 0 is the older open's
        // title request and call 1 the newer one's.
        client.calls.clear();
        int opened = 0;
        // Declared after the counter its callback writes to, so it is destroyed first at the end
        // of the round.
        Platform::Subscription counting = rig.Manager().OnScreenOpened().Subscribe([&] { ++opened; });
        rig.Manager().OpenOrUpdateAsync(7, 100, false);
        Settle();
        rig.Manager().OpenOrUpdateAsync(7, 101, false);
        Settle();
        // One title request each: neither load asks for more until its title arrives.
        ASSERT_EQ(client.calls.size(), 2u);
        if (c.olderAnswersFirst) {
            client.Answer(0, 200, Title(7, "s", {100, 101}));
            Settle();
            // The superseded open asks nothing more and leaves the blocker to the newer one.
            EXPECT_EQ(client.calls.size(), 2u);
            EXPECT_TRUE(rig.Blocked());
        }
        client.Answer(1, 200, Title(7, "s", {100, 101}));
        loop.RunFrames(2);
        Answer("/stories/", NoOtherFormats());
        Answer("/episodes/101/strip", EmptyStrip());
        Settle();
        if (!c.olderAnswersFirst) {
            // Answered by index, since a lookup by path would pick the newest call. This answer
            // comes when 101 is already open and must change nothing.
            client.Answer(0, 200, Title(7, "s", {100, 101}));
            Settle();
        }
        EXPECT_TRUE(Opened(101));
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(CallTo("/episodes/100/strip"), -1);
        EXPECT_FALSE(rig.Manager().IsLoading());
        EXPECT_FALSE(rig.Blocked());
        EXPECT_TRUE(rig.PopupBodies().empty());
        // Leaves no reader open, so the next round starts from the same state as the first.
        rig.Screen()->CloseScreen(true);
        loop.RunFrames(2);
    }
}

// With an empty story group there is nothing to look up, so the open goes from the title straight
// to the strip. The wrapper still gets a list, empty rather than null.
TEST_F(ReadPageScreenManagerTest, ATitleOutsideAnyStoryGroupOpensWithNoOtherFormats)
{
    rig.Manager().OpenOrUpdateAsync(7, 100, false);
    Settle();
    Answer("/toons/toons/7", Title(7, "", {100}));
    // Answer has already run two frames, so a request for the other formats would have been
    // recorded by now.
    EXPECT_EQ(CallTo("/stories/"), -1);
    Answer("/episodes/100/strip", EmptyStrip());
    Settle();
    ASSERT_TRUE(Opened(100));
    const auto& others = rig.Manager().GetToonResourceWrapper()->OtherFormatsToonResources();
    ASSERT_NE(others, nullptr);
    EXPECT_TRUE(others->empty());
    EXPECT_TRUE(rig.PopupBodies().empty());
    EXPECT_FALSE(rig.Blocked());
}

// One way for an open to fail. The fail function plays the answers up to and including the bad
// one, popup is the key expected as the body of the only popup, and errors holds whole log lines
// with their channel prefix. An empty errors list leaves the log unchecked.
struct FailedOpen {
    const char* name;
    std::function<void(ReadPageScreenManagerTest&)> fail;
    const char* popup;
    std::vector<std::string> errors;
};

// The fixture's helpers are public so that the lambdas in the parameter list, which belong to no
// class, can call them.
class FailedOpenTest : public ReadPageScreenManagerTest, public ::testing::WithParamInterface<FailedOpen> { };

// Whichever request fails, the open must end in one state: no screen, no wrapper, not loading,
// input free and a single popup. Only the popup's text differs: a failed request, status 500
// included, reports the connection, while an answer that arrived but cannot be used reports the
// content.
TEST_P(FailedOpenTest, OnlyAConnectionFailureClaimsThereIsNoConnection)
{
    const FailedOpen& c = GetParam();
    // Made before the open, so that lines logged at any of its steps are collected.
    ErrorLines errors;
    rig.Manager().OpenOrUpdateAsync(7, 100, false);
    Settle();
    c.fail(*this);
    Settle();
    EXPECT_EQ(rig.Screen(), nullptr);
    EXPECT_EQ(rig.Manager().GetToonResourceWrapper(), nullptr);
    EXPECT_FALSE(rig.Manager().IsLoading());
    EXPECT_FALSE(rig.Blocked());
    EXPECT_EQ(rig.PopupBodies(), std::vector<std::string>{c.popup});
    // The count catches extra lines on the manager's channel, which the search for each expected
    // line would let pass.
    if (!c.errors.empty()) {
        EXPECT_EQ(errors.On("ReadPageScreenManager").size(), c.errors.size());
    }
    for (const std::string& line : c.errors)
        EXPECT_THAT(errors.Lines(), ::testing::Contains(line));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedOpenTest,
    ::testing::Values(FailedOpen{"TitleUnreachable",
                                 [](ReadPageScreenManagerTest& t) {
                                     t.client.Fail(static_cast<std::size_t>(t.CallTo("/toons/toons/7")), -1);
                                 },
                                 "no_connection_popup",
                                 {}},
                      FailedOpen{"TitleNotJson",
                                 [](ReadPageScreenManagerTest& t) { t.Answer("/toons/toons/7", "<html>"); },
                                 "content_error_popup",
                                 {}},
                      FailedOpen{
                          "EpisodeNotInTheTitle",
                          [](ReadPageScreenManagerTest& t) {
                              // The title parses but lists only episode 200. The other formats are
                              // still asked for before the open gives up on episode 100, so this
                              // case has to answer them too.
                              t.Answer("/toons/toons/7", ReadPageScreenManagerTest::Title(7, "s", {200}));
                              t.Answer("/stories/", ReadPageScreenManagerTest::NoOtherFormats());
                          },
                          "content_error_popup",
                          {"[ReadPageScreenManager] Unexpected exception occured, message = Episode not found in "
                           "toonResource, toonResource.id = 7, episodeId = 100"}},
                      FailedOpen{"OtherFormatsUnreachable",
                                 [](ReadPageScreenManagerTest& t) {
                                     t.Answer("/toons/toons/7", ReadPageScreenManagerTest::Title(7, "s", {100}));
                                     // A list that could not be fetched stops the open, whereas an
                                     // empty one does not.
                                     t.client.Fail(static_cast<std::size_t>(t.CallTo("/stories/")), 500);
                                 },
                                 "no_connection_popup",
                                 {}},
                      FailedOpen{"StripUnreachable",
                                 [](ReadPageScreenManagerTest& t) {
                                     t.Answer("/toons/toons/7", ReadPageScreenManagerTest::Title(7, "s", {100}));
                                     t.Answer("/stories/", ReadPageScreenManagerTest::NoOtherFormats());
                                     // The title and the formats have arrived by now, yet a failed
                                     // strip must still leave neither a screen nor a wrapper
                                     // behind.
                                     t.client.Fail(static_cast<std::size_t>(t.CallTo("/episodes/100/strip")), -1);
                                 },
                                 "no_connection_popup",
                                 {}}),
    [](const ::testing::TestParamInfo<FailedOpen>& info) { return std::string(info.param.name); });

// With the reader open on episode 100, opening 101 as an automatic unlock appends it to the list
// instead of loading anew. When the append fails, 100 stays open and input stays free: a failed
// request shows the popup, an unreadable answer only logs an error.
TEST_F(ReadPageScreenManagerTest, AFailedAppendKeepsTheReaderOpenAndEndsInThePopupOrTheLog)
{
    rig.autoUnlock.enabled.insert(7);
    struct Case {
        const char* name;
        bool unreachable;
        std::vector<std::string> popups;
        std::size_t errors;
    };
    for (const Case& c : {Case{"unreachable", true, {"no_connection_popup"}, 0}, Case{"broken answer", false, {}, 1}}) {
        SCOPED_TRACE(c.name);
        // The first case leaves its popup open, and PopupBodies would still report it in the
        // second.
        rig.screens.CloseTopPopups();
        loop.RunFrames(5);
        client.calls.clear();
        rig.Manager().OpenOrUpdateAsync(7, 100, false);
        Settle();
        Answer("/toons/toons/7", Title(7, "s", {100, 101}));
        Answer("/stories/", NoOtherFormats());
        Answer("/episodes/100/strip", EmptyStrip());
        Settle();
        ASSERT_TRUE(Opened(100));

        // Made after the first open has finished, so only lines from the append are counted.
        ErrorLines errors;
        rig.Manager().OpenOrUpdateAsync(7, 101, true);
        Settle();
        // Index 0 is the first open's title request. CallTo returns the newest match, so a title
        // fetched by the append would give a higher index.
        EXPECT_EQ(CallTo("/toons/toons/7"), 0) << "an append fetches no title";
        const int strip = CallTo("/episodes/101/strip");
        ASSERT_GE(strip, 0);
        // The lone brace arrives with status 200 but is cut-off JSON, so the request succeeds and
        // only the parsing fails.
        if (c.unreachable)
            client.Fail(static_cast<std::size_t>(strip), -1);
        else
            client.Answer(static_cast<std::size_t>(strip), 200, "{");
        Settle();
        EXPECT_TRUE(Opened(100));
        EXPECT_EQ(rig.PopupBodies(), c.popups);
        EXPECT_EQ(errors.On("ReadPageScreenManager").size(), c.errors);
        EXPECT_FALSE(rig.Blocked());
        rig.Screen()->CloseScreen(true);
        loop.RunFrames(2);
    }
}

} // namespace
} // namespace Orvane::Reader

namespace Orvane::Reader {
namespace {

// Here the manager is made by a container from these bindings. Reaching the strip request shows
// that they are enough for it to make its per-reader objects, the content source among them.
TEST_F(ReadPageScreenManagerTest, TheManagersContainerMakesTheOpenFlowAndItsContentSources)
{
    Platform::Container& managers = rig.container.CreateChild([this](Platform::Container& c) {
        c.Bind<ScreenManager>().FromInstance(rig.screens);
        c.Bind<UiBlocker>().FromInstance(*rig.blocker);
        c.Bind<Localization::LocalizationManager>().FromInstance(*localization);
        c.Bind<Protocol::IGameClient>().FromInstance(client);
        c.Bind<Commerce::IAutoUnlockService>().FromInstance(rig.autoUnlock);
        c.Bind<Analytics::IAppsFlyerAnalytics>().FromInstance(rig.attribution);
        c.Bind<Localization::IEmojiTransform>().FromInstance(rig.emoji);
        c.Bind<ReadPageScreenManager>().As<IReadPageScreenManager>();
    });
    managers.Resolve<IReadPageScreenManager>().OpenOrUpdateAsync(7, 100, false);
    Settle();
    Answer("/toons/toons/7", Title(7, "s", {100}));
    Answer("/stories/", NoOtherFormats());
    // The comic's content source asks for the strip.
    EXPECT_GE(CallTo("/toons/7/episodes/100/strip"), 0);
    // The strip request is still unanswered, and the child holds references to the fixture's
    // objects, so it is taken down while they are alive.
    rig.container.DestroyChild(managers);
}

} // namespace
} // namespace Orvane::Reader

namespace Orvane::Reader {
namespace {

// A comic episode of ten slices, each 800 rows tall on the 400-wide screen.
class ReadPageScrollControllerTest : public ReadPageScreenManagerTest {
protected:
    // Opens the episode through the normal flow, then takes the scroll controller from the
    // screen's node and records its changes. A fatal failure in SetUp keeps the test body from
    // running, so the tests use the screen and the controller without checking them again.
    void SetUp() override
    {
        // Each file name carries the picture's width and height, 800 by 1600. On the 400-wide
        // screen the height becomes 1600 * 400 / 800 = 800, so ten slices give 8000 to scroll
        // through.
        json media = json::array();
        for (int i = 0; i < 10; ++i)
            media.push_back({{"urls", {{"800w", "https://cdn.invalid/s" + std::to_string(i) + "_800_1600.webp"}}}});
        rig.Manager().OpenOrUpdateAsync(7, 100, false);
        Settle();
        Answer("/toons/toons/7", Title(7, "s", {100}));
        Answer("/stories/", NoOtherFormats());
        Answer("/episodes/100/strip", json{{"data", {{"version", 1}, {"media", media}}}}.dump());
        Settle();
        ASSERT_TRUE(Opened(100));
        scrolls = rig.Screen()->GetNode().GetComponent<ReadPageScrollController>();
        ASSERT_NE(scrolls, nullptr);
        changes = scrolls->OnScrollInProgressFlagChanged().Subscribe([this](bool on) { flags.push_back(on); });
    }
    Platform::RecyclingScroller& List() const { return *rig.Screen()->Scroller(); }
    // Runs the loop for the given seconds of its clock.
    void RunFor(float seconds) { loop.RunFrames(static_cast<int>(seconds * 1000.0f / 16.0f)); }

    ReadPageScrollController* scrolls = nullptr;
    std::vector<bool> flags;
    // Declared after flags, which its callback writes to, so it ends before flags is destroyed.
    Platform::Subscription changes;
};

// The checks bracket each duration. The whole way is still running after 75 frames (1200 ms) and
// over after 87 (1392 ms); a quarter of it is running after 37 frames (592 ms) and over after 49
// (784 ms).
TEST_F(ReadPageScrollControllerTest, AJumpTakesLongerTheFurtherItGoesAndIgnoresCallsWhileItRuns)
{
    ASSERT_GT(List().ScrollSize(), 1000.0f);
    // From the top to the last row: the whole way, the longest duration.
    scrolls->ScrollToBottom();
    EXPECT_TRUE(scrolls->ScrollInProgress());
    // Ignored because a jump is running: the list must still end at the bottom, with a single pair
    // of flag changes.
    scrolls->ScrollToTop();
    RunFor(1.2f);
    EXPECT_TRUE(scrolls->ScrollInProgress());
    RunFor(0.2f);
    EXPECT_FALSE(scrolls->ScrollInProgress());
    EXPECT_FLOAT_EQ(List().ScrollPosition(), List().ScrollSize());
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));

    // Back to the top from a quarter of the way: a quarter of the extra time.
    List().SetScrollPosition(List().ScrollSize() * 0.25f);
    scrolls->ScrollToTop();
    RunFor(0.6f);
    EXPECT_TRUE(scrolls->ScrollInProgress());
    RunFor(0.2f);
    EXPECT_FALSE(scrolls->ScrollInProgress());
    EXPECT_FLOAT_EQ(List().ScrollPosition(), 0.0f);
}

// An episode without loaded slices starts no jump and logs one error. For a loaded one the target
// is the row of its slice 0, not the heading above it.
TEST_F(ReadPageScrollControllerTest, AnEpisodeStartIsItsFirstSliceAndAnUnknownEpisodeIsReported)
{
    ErrorLines errors;
    scrolls->ScrollToEpisodeStart(999);
    EXPECT_FALSE(scrolls->ScrollInProgress());
    EXPECT_EQ(errors.On("ReadPageScrollController"),
              std::vector<std::string>{"Unable to scroll to episode start, first slice not found, episodeId = 999"});

    // Starts from the far end, so a list that did not move cannot pass the check.
    List().SetScrollPosition(List().ScrollSize());
    scrolls->ScrollToEpisodeStart(100);
    // This makes 93 frames, 1488 ms, more than a jump over the whole list takes.
    RunFor(1.5f);
    const int first = rig.Screen()->ViewModelProviderController()->GetDataIndex(100, 0);
    // The rows above the episode's first slice put it past index 0. At index 0 the position check
    // could not tell the episode's start from the top of the list.
    ASSERT_GT(first, 0);
    EXPECT_FLOAT_EQ(List().ScrollPosition(), List().GetScrollPositionForDataIndex(first));
}

} // namespace
} // namespace Orvane::Reader

namespace Orvane::Reader {
namespace {

// The bar must follow the wrapper's current episode, not the one the reader was opened with. No
// frame runs between SetCurrentEpisode and the last checks, so the texts must change within that
// call.
TEST_F(ReadPageScreenManagerTest, TheTitleBarFollowsTheCurrentEpisode)
{
    rig.Manager().OpenOrUpdateAsync(7, 100, false);
    Settle();
    Answer("/toons/toons/7", Title(7, "s", {100, 101}));
    Answer("/stories/", NoOtherFormats());
    Answer("/episodes/100/strip", EmptyStrip());
    Settle();
    ASSERT_TRUE(Opened(100));
    const Platform::Node& screen = rig.Screen()->GetNode();
    auto text = [&screen](const char* path) {
        const Platform::Node* node = screen.Find(path);
        return node ? node->GetComponent<Platform::Text>()->GetText() : std::string("<none>");
    };
    EXPECT_EQ(text("TitleBar/ToonName"), "Title");
    EXPECT_EQ(text("TitleBar/EpisodeName"), "Episode 1");
    // This comes from the localized "Episode ${num}" text and the line above from the episode's
    // own title; the fixture's data makes them read the same.
    EXPECT_EQ(text("TitleBar/EpisodeNumber"), "Episode 1");
    // As the reading position moves into the next episode.
    rig.Manager().GetToonResourceWrapper()->SetCurrentEpisode(101);
    EXPECT_EQ(text("TitleBar/EpisodeName"), "Episode 2");
    EXPECT_EQ(text("TitleBar/EpisodeNumber"), "Episode 2");
}

} // namespace
} // namespace Orvane::Reader
