/*
 * Follows a deep link from where it arrives to the screen it opens: the deferred link in the
 * conversion data, the command-line link of the desktop, links raised while the app runs, and the
 * parser and path check behind them. The sources, loader and managers are the real ones; the fakes
 * around them replace the conversion data, onboarding, backend, reader and community page, and
 * mostly just record calls. Waiting tasks move on when a test advances the loop, so a typical test
 * supplies data, runs frames and then reads the records.
 */
#include "src/screens/launch/DeepLinkPayloadParser.h"
#include "src/screens/launch/DeepLinkTargets.h"
#include "src/screens/launch/DesktopDeepLinksSource.h"
#include "src/screens/launch/PlayerDeepLinksSource.h"
#include "src/screens/launch/RuntimeDeepLinksManager.h"

#include "platform/device/PreferenceStore.h"
#include "platform/device/TempFolder_testsupport.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/community/IUgmcFacade.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/core/storage/AppPreferences.h"
#include "src/discovery/IOnboardingManager.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/launch/DeepLinkToonLoader.h"
#include "src/screens/launch/LaunchManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Testing {
namespace {

using ::testing::ElementsAre;

// Conversion data under the test's control. Assigning `data` directly stands for data that was
// there before the source was created; Deliver stands for data that arrives while something may be
// waiting.
class Conversion final : public Analytics::IAppsFlyerData {
public:
    std::shared_ptr<const DataMap> ConversionData() const override { return data; }
    Platform::Event<std::shared_ptr<const DataMap>>& OnConversionDataChanged() override { return changed; }
    void Deliver(DataMap values)
    {
        // The map is stored before the event is raised, so a handler that asks ConversionData()
        // instead of using its argument sees the same map.
        data = std::make_shared<const DataMap>(std::move(values));
        changed.Invoke(data);
    }
    std::shared_ptr<const DataMap> data;
    Platform::Event<std::shared_ptr<const DataMap>> changed;
};

// Onboarding that is enabled, loaded and, with both flags false as by default, still due. A test
// sets `completed` or `skipped` itself to make ShouldLaunchOnboarding() false.
class StubOnboarding final : public Onboarding::IOnboardingManager {
public:
    bool completed = false;
    bool skipped = false;
    bool IsLoaded() const override { return true; }
    bool IsOnboardingEnabled() const override { return true; }
    bool IsOnboardingCompleted() const override { return completed; }
    bool IsOnboardingSkipped() const override { return skipped; }
    bool ShouldLaunchOnboarding() const override { return !completed && !skipped; }
    void Complete(const std::string& screenId, Onboarding::OnboardingResultType result) override
    {
        // Only a record, the screen id and the result's number with a space between. `completed`
        // is left alone, so the onboarding still counts as due afterwards.
        completions.push_back(screenId + " " + std::to_string(static_cast<int>(result)));
    }
    std::vector<std::string> completions;
    void StartOnboarding(BaseScreen&) override { }
};

// The spaces after the colons matter: the received event repeats this text as it came, while the
// processed event writes the payload anew without them.
constexpr const char* TitleLink = R"({"categoryType": "AppContent", "payload": "night-garden"})";

class DeferredDeepLinkTest : public ::testing::Test {
protected:
    // Each call builds a new source over the same onboarding, conversion data and preferences, so
    // a second call within one test acts as the next launch of the app.
    std::unique_ptr<PlayerDeepLinksSource> Receiver()
    {
        return std::make_unique<PlayerDeepLinksSource>(conversion, onboarding, t.analytics, preferences);
    }
    // The stored count of processed launch links, 0 while the key has never been written.
    int Processed() { return preferences.GetInt("IsDeferredDeepLinkAlreadyProcessed", 0); }
    std::vector<std::string> Events() const { return t.journal; }

    ScreenStackFixture t;
    // The order of these three members is needed: the store's file lies in the folder and the
    // preferences wrap the store, so each is built after the one it uses and destroyed before it.
    Platform::Testing::TempFolder temp;
    Platform::PreferenceStore store{temp / "prefs.json"};
    StorageSystem::AppPreferences preferences{store};
    Conversion conversion;
    StubOnboarding onboarding;
};

// `deep_link_value` is tried before `af_dp`, and the event names the key that gave the link. In
// the first case both keys hold a link and the title wins; in the second the first text fails to
// parse, which costs one error line, and the community link of `af_dp` is taken.
TEST_F(DeferredDeepLinkTest, TheFirstKeyThatParsesWinsAndIsReported)
{
    struct Case {
        const char* name;
        Analytics::IAppsFlyerData::DataMap data;
        std::optional<DeepLinkPayload> link;
        std::vector<std::string> events;
        // Error lines expected. Only text that is tried and fails to parse adds one; a blank
        // string, the number 5 and an unknown key add none.
        std::size_t parseErrors;
    };
    const std::vector<Case> cases{
        {"deep_link_value",
         {{"deep_link_value", std::string(TitleLink)}, {"af_dp", std::string(R"({"categoryType": 2})")}},
         DeepLinkPayload{DeepLinkCategoryType::AppContent, "night-garden"},
         {std::string("deferred_deep_link_received deferred_deep_link_source=appsflyer deep_link_value=") + TitleLink +
          " deep_link_source_parameter_name=deep_link_value"},
         0},
        {"af_dp after text that is not JSON",
         {{"deep_link_value", std::string("not json")},
          {"af_dp", std::string(R"({"categoryType": 2, "payload": "/bots/4"})")}},
         DeepLinkPayload{DeepLinkCategoryType::UGMC, "/bots/4"},
         {R"(deferred_deep_link_received deferred_deep_link_source=appsflyer deep_link_value={"categoryType": 2, "payload": "/bots/4"} deep_link_source_parameter_name=af_dp)"},
         1},
        {"category None leads nowhere but is received",
         {{"deep_link_value", std::string(R"({"categoryType": "None"})")}},
         DeepLinkPayload{DeepLinkCategoryType::None, std::nullopt},
         {R"(deferred_deep_link_received deferred_deep_link_source=appsflyer deep_link_value={"categoryType": "None"} deep_link_source_parameter_name=deep_link_value)"},
         0},
        {"blank, non-text and missing values",
         {{"deep_link_value", std::string("  ")}, {"af_dp", 5}, {"other", std::string(TitleLink)}},
         std::nullopt,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so lines left by the case before would otherwise be counted
        // again.
        t.journal.clear();
        t.errors.clear();
        conversion.data = std::make_shared<const Analytics::IAppsFlyerData::DataMap>(c.data);
        auto receiver = Receiver();
        auto link = receiver->GetLaunchDeepLinkAsync();
        // No loop run is needed: with data present at creation the answer is ready at once, even
        // in the last case, where the data holds no usable link and the result is empty instead of
        // a 30 s wait.
        ASSERT_TRUE(link.IsCompletedSuccessfully());
        EXPECT_EQ(link.GetResult(), c.link);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(t.errors.size(), c.parseErrors) << ::testing::PrintToString(t.errors);
        EXPECT_EQ(Processed(), 0) << "counted only once its target opened";
    }
}

// The link is parsed when the data comes in, but the count and the processed event wait for the
// explicit call to CompleteDeferredDeeplinkProcessed.
TEST_F(DeferredDeepLinkTest, DataArrivingLaterIsTakenAndMarkingProcessedCountsAndReports)
{
    auto receiver = Receiver();
    auto link = receiver->GetLaunchDeepLinkAsync();
    // 5 s is well inside the 30 s limit, so the task must still be pending.
    t.loop.Advance(5000);
    EXPECT_FALSE(link.IsCompleted());
    conversion.Deliver({{"deep_link_value", std::string(TitleLink)}});
    t.loop.RunFrames(1);
    ASSERT_TRUE(link.IsCompletedSuccessfully());
    ASSERT_TRUE(link.GetResult());
    // Drops the received event, leaving the processed one as the sole entry to compare.
    t.journal.clear();
    receiver->CompleteDeferredDeeplinkProcessed(link.GetResult());
    EXPECT_EQ(Processed(), 1);
    EXPECT_THAT(
        Events(),
        ElementsAre(
            R"(deferred_deep_link_processed deferred_deep_link_source=appsflyer deep_link_value={"categoryType":"AppContent","payload":"night-garden"})"));
    EXPECT_TRUE(receiver->IsDeferredDeepLinkAlreadyProcessed());
}

// Time is traced from the source's creation: 20 s pass before the link is asked for, 9 s more make
// 29 s and the task is pending, 1.5 s more make 30.5 s and it has ended without a link. A wait
// counted from the request would have reached just 10.5 s.
TEST_F(DeferredDeepLinkTest, WithoutDataTheWaitEndsThirtySecondsAfterCreationAndTheNextLaunchDoesNotWait)
{
    // Shows up again in the expected error line, which reports the launch count.
    preferences.SetInt("AppLaunchCount", 3);
    auto receiver = Receiver();
    t.loop.Advance(20000); // the wait counts from the source's creation
    auto link = receiver->GetLaunchDeepLinkAsync();
    t.loop.Advance(9000);
    EXPECT_FALSE(link.IsCompleted());
    t.loop.Advance(1500);
    ASSERT_TRUE(link.IsCompletedSuccessfully());
    EXPECT_FALSE(link.GetResult());
    EXPECT_THAT(t.errors, ElementsAre("[PlayerDeepLinksSource] Emergency deferred deep link completion after 30 "
                                      "seconds of SDK awaiting; app launches count = 3"));
    // Giving up counts as processed too, and this stored 1 is what keeps the next launch from
    // waiting.
    EXPECT_EQ(Processed(), 1);
    EXPECT_TRUE(Events().empty());

    // A link that would parse is now present, yet the new source returns no value because the
    // count is no longer 0.
    conversion.data = std::make_shared<const Analytics::IAppsFlyerData::DataMap>(
        Analytics::IAppsFlyerData::DataMap{{"deep_link_value", std::string(TitleLink)}});
    auto next = Receiver()->GetLaunchDeepLinkAsync();
    ASSERT_TRUE(next.IsCompletedSuccessfully());
    EXPECT_FALSE(next.GetResult());
}

TEST_F(DeferredDeepLinkTest, ACompletedOrSkippedOnboardingNeverWaitsWhateverTheDataHolds)
{
    conversion.data = std::make_shared<const Analytics::IAppsFlyerData::DataMap>(
        Analytics::IAppsFlyerData::DataMap{{"deep_link_value", std::string(TitleLink)}});
    // The first pass sets only `completed`, the second only `skipped`, so each flag has to end the
    // wait by itself.
    for (bool completed : {true, false}) {
        onboarding.completed = completed;
        onboarding.skipped = !completed;
        auto link = Receiver()->GetLaunchDeepLinkAsync();
        ASSERT_TRUE(link.IsCompletedSuccessfully());
        EXPECT_FALSE(link.GetResult());
    }
    EXPECT_TRUE(Events().empty());
}

// Adds nothing to the base service; the test sets its result by hand to release the loader, which
// puts this service's completion before its own work.
class AttributionStart final : public AsyncInitializationServiceBase { };

class FakeReaderOpen final : public Reader::IReadPageScreenManager {
public:
    void OpenOrUpdateAsync(int toonId, int episodeId, bool) override { opened.emplace_back(toonId, episodeId); }
    std::vector<std::pair<int, int>> opened;
};

// Runs the whole first launch: conversion data to source, loader to backend, then LaunchManager to
// reader, preferences and journal.
TEST_F(DeferredDeepLinkTest, AFirstLaunchWithALinkedTitleOpensItsFirstEpisodeCountsItAndReportsBoth)
{
    conversion.data = std::make_shared<const Analytics::IAppsFlyerData::DataMap>(
        Analytics::IAppsFlyerData::DataMap{{"deep_link_value", std::string(TitleLink)}});
    auto source = Receiver();
    FakeGameClient client;
    AttributionStart attribution;
    DeepLinkToonLoader loader(*source, client, attribution);
    Platform::Task<> start = loader.StartInitializationAsync({});
    // Attribution finishes after the loader was started; within the next two frames exactly one
    // title request must have gone out.
    attribution.TrySetInitializationResult(true);
    t.loop.RunFrames(2);
    ASSERT_EQ(client.calls.size(), 1u);
    // Title 7 has episodes 70 and 71, in this order, so the reader must be given 7 and 70.
    client.Answer(0, 200, R"({"data":[{"id":7,"type":"comic","episodes":[{"id":70},{"id":71}]}]})");
    t.loop.RunFrames(3);
    ASSERT_TRUE(start.IsCompletedSuccessfully());

    FakeReaderOpen reader;
    // No community facade is passed; a title link is handled without one.
    LaunchManager launch(t.screens, onboarding, loader, *source, reader, nullptr);
    launch.Initialize();
    t.loop.RunFrames(1);
    // The main screen alone: onboarding is still due here, but the link takes its place.
    EXPECT_EQ(t.screens.Screens().size(), 1u);
    EXPECT_THAT(reader.opened, ElementsAre(std::make_pair(7, 70)));
    EXPECT_THAT(onboarding.completions,
                ElementsAre("app_loading " + std::to_string(static_cast<int>(
                                                 Onboarding::OnboardingResultType::SkippedByDeferredDeepLink))));
    EXPECT_EQ(Processed(), 1);
    // Cuts each link event down to its name, the text before the first space, so that the order is
    // checked without the parameters or other journal lines.
    std::vector<std::string> names;
    for (const std::string& line : Events())
        if (line.starts_with("deferred_deep_link"))
            names.push_back(line.substr(0, line.find(' ')));
    EXPECT_THAT(names, ElementsAre("deferred_deep_link_received", "deferred_deep_link_processed"));
}

// The category may be a name or a number, and 1 gives the same as "AppContent". Without
// `categoryType` it is None, and unknown members such as `extra` are ignored.
TEST(DeepLinkPayloadParserTest, CategoryByNameOrNumberAndDefaultsForAbsentMembers)
{
    ErrorLines errors;
    struct Case {
        const char* text;
        std::optional<DeepLinkPayload> expected;
    };
    for (const Case& c : std::vector<Case>{
             {R"({"categoryType": "UGMC", "payload": "/x"})", DeepLinkPayload{DeepLinkCategoryType::UGMC, "/x"}},
             {R"({"categoryType": 1, "payload": "t"})", DeepLinkPayload{DeepLinkCategoryType::AppContent, "t"}},
             {R"({"payload": "t", "extra": true})", DeepLinkPayload{DeepLinkCategoryType::None, "t"}},
             {R"({"categoryType": "Series"})", std::nullopt},
             {"{", std::nullopt},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DeepLinkPayloadParser::TryParseDeepLinkPayload(c.text), c.expected);
    }
    // One line each for the unknown name "Series" and the broken JSON "{"; the three texts that
    // parse log nothing.
    EXPECT_EQ(errors.Lines().size(), 2u);
}

// A path is kept with its query, and gains a leading slash if it lacks one: "bots/7" gives
// "/bots/7". A full address on the community host is cut to its path, with case ignored in scheme
// and host, and to "/" when it has none.
TEST(DeepLinkTargetsTest, ACommunityLinkNamesOnlyAPathOrTheCommunityHost)
{
    const std::string root = "https://community.quillora.com";
    struct Case {
        const char* payload;
        std::optional<std::string> path;
    };
    // No value is expected for another host, a host that merely begins with the community one, an
    // address starting with two slashes, another scheme, a space inside the path or an empty
    // payload.
    for (const Case& c : std::vector<Case>{
             {"/bots/7?tab=chat", "/bots/7?tab=chat"},
             {"bots/7", "/bots/7"},
             {"https://community.quillora.com/creators/3", "/creators/3"},
             {"HTTPS://Community.Quillora.com", "/"},
             {"https://evil.example/steal", std::nullopt},
             {"https://community.quillora.com.evil.example/x", std::nullopt},
             {"//evil.example/x", std::nullopt},
             {"javascript:alert(1)", std::nullopt},
             {"/bots/7 /x", std::nullopt},
             {"", std::nullopt},
         }) {
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(DeepLinkTargets::CommunityRedirectPath(c.payload, root), c.path);
    }
}

class FakeReader final : public Reader::IReadPageScreenManager {
public:
    void OpenOrUpdateAsync(int toonId, int episodeId, bool) override { opened.emplace_back(toonId, episodeId); }
    std::vector<std::pair<int, int>> opened;
};

// Records OpenUrl alone, as the address and the source name, with " custom" added for a custom
// address. The other methods finish at once and leave no trace.
class FakeUgmc final : public Ugmc::IUgmcFacade {
public:
    Platform::Task<> OpenUrl(std::string redirectUrl, std::string, std::string source, bool, bool,
                             std::function<void()>, bool isCustomUrl) override
    {
        opened.push_back(redirectUrl + " " + source + (isCustomUrl ? " custom" : ""));
        return Platform::Task<>::CompletedTask();
    }
    Platform::Task<> OpenProfileUrl(std::string, std::string) override { return Platform::Task<>::CompletedTask(); }
    Platform::Task<> OpenCommunityUrl(std::string) override { return Platform::Task<>::CompletedTask(); }
    Platform::Task<> OpenBotUrl(Ugmc::Bots::BotData, std::string, std::string) override
    {
        return Platform::Task<>::CompletedTask();
    }
    Platform::Task<> OpenCreateBotUrl(std::string, std::string) override { return Platform::Task<>::CompletedTask(); }
    std::string GetCreateBotUrl() const override { return {}; }
    void SetCallbackOnLoginUrl(std::optional<std::string>) override { }
    void ClearCallbackOnLoginUrl() override { }
    std::vector<std::string> opened;
};

// A source without a launch link, whose event the test raises itself. `processed` counts
// completions, which also shows in the desktop test whether a call was passed on to the device's
// source.
class RuntimeLinks final : public IDeepLinksSource {
public:
    Platform::Event<const DeepLinkPayload&>& OnDeepLinkOpened() override { return opened; }
    Platform::Task<std::optional<DeepLinkPayload>> GetLaunchDeepLinkAsync() override
    {
        return Platform::Task<std::optional<DeepLinkPayload>>::FromResult(std::nullopt);
    }
    void CompleteDeferredDeeplinkProcessed(const std::optional<DeepLinkPayload>&) override { ++processed; }
    Platform::Event<const DeepLinkPayload&> opened;
    int processed = 0;
};

class Attribution final : public AsyncInitializationServiceBase { };

// A screen that a deep link may not close.
class StickyScreen : public Recording<BaseScreen> {
public:
    static constexpr std::string_view ScreenType = "ProfileScreen";
    bool CanBeClosedByDeepLink() const override { return false; }
};

// `manager` comes last because it is built from the members above it. The destructor body runs
// before members are destroyed, so Dispose still finds the source, loader and screens alive.
class RuntimeDeepLinksTest : public ::testing::Test {
protected:
    RuntimeDeepLinksTest() { manager.Initialize(); }
    ~RuntimeDeepLinksTest() override { manager.Dispose(); }

    std::vector<std::string> Stack() const
    {
        std::vector<std::string> names;
        for (const BaseScreen* screen : t.screens.Screens())
            names.push_back(screen->GetNode().Name());
        return names;
    }
    // Raises a link as if it came while the app runs. Pass `titles` only for a link that sends a
    // title request: the newest request is answered, and with none sent the index `size() - 1`
    // would wrap round.
    void Raise(DeepLinkPayload link, const std::string& titles = {})
    {
        links.opened.Invoke(link);
        t.loop.RunFrames(1);
        if (!titles.empty()) {
            client.Answer(client.calls.size() - 1, 200, titles);
            t.loop.RunFrames(3);
        }
    }

    ScreenStackFixture t;
    FakeGameClient client;
    Attribution attribution;
    RuntimeLinks links;
    DeepLinkToonLoader loader{links, client, attribution};
    FakeReader reader;
    FakeUgmc ugmc;
    RuntimeDeepLinksManager manager{loader, &links, t.screens, reader, &ugmc, "https://community.quillora.com"};
};

// In both halves the shop screen is closed down to the main screen. Title 7 then opens at episode
// 70, while title 8 has an empty list and leaves the reader's record at one entry.
TEST_F(RuntimeDeepLinksTest, ATitleOpensAtItsFirstEpisodeOverTheMainScreenAndWithoutEpisodesTheMainScreenStays)
{
    t.Open<TestMainScreen>("main");
    t.Open<ShopScreen>("shop");
    Raise({DeepLinkCategoryType::AppContent, "night-garden"},
          R"({"data": [{"id": 7, "type": "comic", "episodes": [{"id": 70}, {"id": 71}]}]})");
    EXPECT_THAT(Stack(), ElementsAre("main"));
    EXPECT_THAT(reader.opened, ElementsAre(std::make_pair(7, 70)));
    EXPECT_EQ(links.processed, 0) << "a runtime link is no launch link";

    t.Open<ShopScreen>("shop");
    Raise({DeepLinkCategoryType::AppContent, "empty-title"},
          R"({"data": [{"id": 8, "type": "comic", "episodes": []}]})");
    EXPECT_THAT(Stack(), ElementsAre("main"));
    EXPECT_EQ(reader.opened.size(), 1u);
}

// The first link names another host and leaves no record, so the single entry comes from
// "/bots/4".
TEST_F(RuntimeDeepLinksTest, CommunityLinksOpenOnlyOnTheCommunityHostAndNothingActsOverAScreenThatRefuses)
{
    t.Open<TestMainScreen>("main");
    Raise({DeepLinkCategoryType::UGMC, "https://evil.example/x"});
    Raise({DeepLinkCategoryType::UGMC, "/bots/4"});
    EXPECT_THAT(ugmc.opened, ElementsAre("/bots/4 deep_link"));

    t.Template<StickyScreen>("Screens/ProfileScreen");
    t.Open<StickyScreen>("sticky");
    Raise({DeepLinkCategoryType::UGMC, "/bots/5"});
    EXPECT_EQ(ugmc.opened.size(), 1u) << "a screen that must stay blocks the link";
    EXPECT_THAT(Stack(), ElementsAre("main", "sticky"));
    // Takes the sticky screen away, so its refusal cannot be what stops the next link; a category
    // of None must then end in an error line with its number, 0.
    t.screens.CloseScreensExceptMain();
    t.loop.RunFrames(2);
    Raise({DeepLinkCategoryType::None, std::nullopt});
    EXPECT_THAT(t.errors, ::testing::Contains("[RuntimeDeepLinksManager] Unexpected link type 0"));
}

// The encoded parameter holds the category as the number 1 and the payload "night-garden", so this
// also covers decoding of the address before the JSON is parsed.
TEST(DesktopDeepLinksSourceTest, TheCommandLineLinkIsTheLaunchLinkAndOpenedAppLinksArriveAtRunTime)
{
    Platform::Loop loop;
    RuntimeLinks device;
    DesktopDeepLinksSource source(device, std::string("quillora://open?deep_link_value=%7B%22categoryType%22%3A1%2C"
                                                      "%22payload%22%3A%22night-garden%22%7D"));
    auto link = source.GetLaunchDeepLinkAsync();
    ASSERT_TRUE(link.IsCompletedSuccessfully());
    EXPECT_EQ(link.GetResult(), (DeepLinkPayload{DeepLinkCategoryType::AppContent, "night-garden"}));
    source.CompleteDeferredDeeplinkProcessed(link.GetResult());
    EXPECT_EQ(device.processed, 0) << "no deferred link was used";

    std::vector<DeepLinkPayload> opened;
    auto subscription = source.OnDeepLinkOpened().Subscribe([&](const DeepLinkPayload& p) { opened.push_back(p); });
    source.OpenAppUrl(
        "quillora://open?af_dp=%7B%22categoryType%22%3A%22UGMC%22%2C%22payload%22%3A%22%2Fbots%2F4%22%7D");
    // An address without a known parameter raises no event, which is why one link is expected
    // below.
    source.OpenAppUrl("quillora://open?nothing=1");
    EXPECT_THAT(opened, ElementsAre(DeepLinkPayload{DeepLinkCategoryType::UGMC, "/bots/4"}));

    // Without a command-line link both the request and the completion go to the device's source.
    DesktopDeepLinksSource withoutLink(device, std::nullopt);
    auto deferred = withoutLink.GetLaunchDeepLinkAsync();
    ASSERT_TRUE(deferred.IsCompletedSuccessfully());
    withoutLink.CompleteDeferredDeeplinkProcessed(std::nullopt);
    EXPECT_EQ(device.processed, 1) << "the device's deferred link is counted by the device";
}

} // namespace
} // namespace Orvane::Testing
