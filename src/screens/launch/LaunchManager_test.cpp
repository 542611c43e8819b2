/*
 * Checks how the launch picks its first screen, driving a real DeepLinkToonLoader and
 * LaunchManager over fakes that record what they are told. A test usually sets the onboarding
 * flags, runs LoadLaunchLink to bring a link and its title answer through the loader, then calls
 * Launch and reads the screen stack and the recordings. The loader has to finish before Launch,
 * because the manager is given whatever link and title the loader holds by then. Asynchronous
 * steps move forward when the fixture's loop runs frames, so pending states can be checked between
 * them. The last tests exercise the loader alone.
 */
#include "src/screens/launch/LaunchManager.h"

#include "src/backend/records/ToonResource.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/community/IUgmcFacade.h"
#include "src/discovery/IOnboardingManager.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/launch/DeepLinkToonLoader.h"
#include "src/screens/launch/IDeepLinksSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Testing {
namespace {

using Onboarding::OnboardingResultType;

class FakeOnboarding : public Onboarding::IOnboardingManager {
public:
    bool loaded = false;
    bool enabled = true;
    bool completed = false;
    bool skipped = false;
    std::vector<std::string> completions;
    std::vector<BaseScreen*> started;

    bool IsLoaded() const override { return loaded; }
    bool IsOnboardingEnabled() const override { return enabled; }
    bool IsOnboardingCompleted() const override { return completed; }
    bool IsOnboardingSkipped() const override { return skipped; }
    // Leaves `loaded` out on purpose: onboarding can be due while its content is missing, and the
    // table test below relies on that combination.
    bool ShouldLaunchOnboarding() const override { return enabled && !completed && !skipped; }
    void Complete(const std::string& analyticsScreenId, OnboardingResultType result) override
    {
        // The quotes keep an empty screen id visible: completing with no id is recorded as ''
        // followed by the result's number.
        completions.push_back("'" + analyticsScreenId + "' " + std::to_string(static_cast<int>(result)));
    }
    void StartOnboarding(BaseScreen& onboardingScreen) override { started.push_back(&onboardingScreen); }
};

class FakeDeepLinks : public IDeepLinksSource {
public:
    // Stays pending until a test sets it, so the loader can be observed while it still waits for
    // the link.
    Platform::TaskCompletionSource<std::optional<DeepLinkPayload>> launchLink;
    // Keeps empty payloads as entries too, so a completion without a link would still show up in
    // the checks for an empty list.
    std::vector<std::optional<DeepLinkPayload>> processed;
    Platform::Event<const DeepLinkPayload&> opened;

    Platform::Event<const DeepLinkPayload&>& OnDeepLinkOpened() override { return opened; }
    Platform::Task<std::optional<DeepLinkPayload>> GetLaunchDeepLinkAsync() override { return launchLink.GetTask(); }
    void CompleteDeferredDeeplinkProcessed(const std::optional<DeepLinkPayload>& payload) override
    {
        processed.push_back(payload);
    }
};

class FakeReader : public Reader::IReadPageScreenManager {
public:
    std::vector<std::pair<int, int>> opened;
    void OpenOrUpdateAsync(int toonId, int episodeId, bool) override { opened.emplace_back(toonId, episodeId); }
};

class FakeUgmcFacade : public Ugmc::IUgmcFacade {
public:
    std::vector<std::string> opened;
    // Holds the page's opening pending until the test completes it, which separates "asked to
    // open" from "has opened".
    Platform::TaskCompletionSource<> open;
    Platform::Task<> OpenUrl(std::string redirectUrl, std::string analyticsScreenId, std::string source, bool, bool,
                             std::function<void()>, bool) override
    {
        opened.push_back(redirectUrl + " '" + analyticsScreenId + "' " + source);
        return open.GetTask();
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
};

// The attribution service's start, which the deep-link loader waits for.
class Attribution : public AsyncInitializationServiceBase { };

// Registered under the onboarding screen's row of the registry.
class OnboardingScreen : public Recording<BaseScreen> { };

class LaunchTest : public ::testing::Test {
protected:
    // Tests that expect the onboarding screen depend on this template; one test unregisters it
    // again to see the fallback.
    LaunchTest() { t.Template<OnboardingScreen>("Screens/OnboardingScreen"); }

    // Runs the loader's start with the given launch link and the back end's answer to its
    // title request, as the start-up does before the managers container is built.
    void LoadLaunchLink(std::optional<DeepLinkPayload> link, const std::string& titles = {})
    {
        // The order follows the loader's waits: first the attribution result, then the link, then
        // the title answer, with a frame after each so that the waiting code can resume.
        start = loader.StartInitializationAsync({});
        attribution.TrySetInitializationResult(true);
        t.loop.RunFrames(1);
        links.launchLink.TrySetResult(link);
        t.loop.RunFrames(1);
        // Empty `titles` means that no title request is expected, as for a community link; the
        // start must then be complete without an answer.
        if (!titles.empty()) {
            // A failed ASSERT leaves this helper but not the calling test. The count also means
            // that a test which loads several links must clear `client.calls` first.
            ASSERT_EQ(client.calls.size(), 1u);
            client.Answer(0, 200, titles);
            t.loop.RunFrames(2);
        }
        ASSERT_TRUE(start.IsCompletedSuccessfully());
    }

    // Gives the type names in the order of the screen manager's list, so one comparison covers
    // both which screens are open and how many.
    std::vector<std::string> Stack() const
    {
        std::vector<std::string> types;
        for (const BaseScreen* screen : t.screens.Screens())
            types.emplace_back(screen->TypeName());
        return types;
    }

    // May be called repeatedly: the new manager is built before the assignment destroys the
    // previous one. Without a facade the manager gets null, and the community root keeps its
    // default.
    void Launch(Ugmc::IUgmcFacade* facade = nullptr)
    {
        launch = std::make_unique<LaunchManager>(t.screens, onboarding, loader, links, reader, facade);
        launch->Initialize();
        t.loop.RunFrames(1);
    }

    ScreenStackFixture t;
    FakeOnboarding onboarding;
    FakeDeepLinks links;
    FakeReader reader;
    FakeGameClient client;
    Attribution attribution;
    // Holds the links, client and attribution fakes declared above, so it must stay below them to
    // be built after and destroyed before them.
    DeepLinkToonLoader loader{links, client, attribution};
    Platform::Task<> start;
    // Declared last so that it is destroyed first, while the fakes and the screen stack it was
    // given still exist.
    std::unique_ptr<LaunchManager> launch;
};

// LoadLaunchLink is not called, so the onboarding flags alone decide. Missing content is recorded
// as an error even when onboarding was skipped before, but not when it was completed or is
// disabled; the disabled case records its own result instead.
TEST_F(LaunchTest, WithoutALinkTheOnboardingOrTheMainScreenOpensAndOnboardingIsSettled)
{
    struct Case {
        const char* name;
        bool enabled, completed, skipped, loaded;
        std::vector<std::string> stack;
        std::vector<std::string> completions;
        bool onboardingStarted;
    };
    const std::string disabled = "'' " + std::to_string(static_cast<int>(OnboardingResultType::OnboardingDisabled));
    const std::string error = "'' " + std::to_string(static_cast<int>(OnboardingResultType::Error));
    for (const Case& c : std::vector<Case>{
             {"due and loaded", true, false, false, true, {"OnboardingScreen"}, {}, true},
             {"due but its titles failed", true, false, false, false, {"MainScreen"}, {error}, false},
             {"disabled", false, false, false, false, {"MainScreen"}, {disabled}, false},
             {"completed before", true, true, false, false, {"MainScreen"}, {}, false},
             {"skipped before, loaded", true, false, true, true, {"MainScreen"}, {}, false},
             {"skipped before, not loaded", true, false, true, false, {"MainScreen"}, {error}, false},
         }) {
        SCOPED_TRACE(c.name);
        // Assigns into the same object instead of making a new one, because the manager of the
        // previous pass still refers to it until Launch replaces that manager.
        onboarding = FakeOnboarding();
        onboarding.enabled = c.enabled;
        onboarding.completed = c.completed;
        onboarding.skipped = c.skipped;
        onboarding.loaded = c.loaded;
        Launch();
        EXPECT_EQ(Stack(), c.stack);
        EXPECT_EQ(onboarding.completions, c.completions);
        EXPECT_EQ(onboarding.started.size(), c.onboardingStarted ? 1u : 0u);
        // Empties the stack from the top down; otherwise the next case would find this case's
        // screen below its own.
        while (BaseScreen* top = t.screens.GetTopScreen())
            t.screens.CloseScreen(*top, true, true);
    }
}

// Onboarding is due and loaded here, so the missing template is the one thing that stops it. No
// completion is recorded, which leaves the onboarding unsettled.
TEST_F(LaunchTest, WithoutAnOnboardingScreenTheMainScreenOpensInstead)
{
    t.templates.Unregister("Screens/OnboardingScreen");
    onboarding.loaded = true;
    Launch();
    EXPECT_EQ(Stack(), std::vector<std::string>{"MainScreen"});
    EXPECT_TRUE(onboarding.completions.empty());
}

TEST_F(LaunchTest, ALinkedTitleOpensItsFirstEpisodeOverTheMainScreenAndCountsAsProcessed)
{
    // Without the link this state would open the onboarding, so the main screen below proves that
    // the link takes precedence.
    onboarding.loaded = true;
    const DeepLinkPayload link{DeepLinkCategoryType::AppContent, "wild-storm"};
    LoadLaunchLink(link,
                   R"({"data":[{"id":7,"semantic_id":"wild-storm","type":"comic","episodes":[{"id":70},{"id":71}]}]})");
    EXPECT_NE(client.calls[0].url.find("filter[semantic_id]=wild-storm"), std::string::npos) << client.calls[0].url;
    ASSERT_NE(loader.LaunchDeepLinkToon(), nullptr);

    Launch();
    EXPECT_EQ(Stack(), std::vector<std::string>{"MainScreen"});
    // Title 7 has episodes 70 and 71; the pair {7, 70} shows that the first in the answer's order
    // is opened.
    EXPECT_EQ(reader.opened, (std::vector<std::pair<int, int>>{{7, 70}}));
    // The link settles the onboarding as skipped, under the id 'app_loading' rather than the empty
    // id of the launches without a link.
    EXPECT_EQ(onboarding.completions,
              std::vector<std::string>{"'app_loading' " + std::to_string(static_cast<int>(
                                                              OnboardingResultType::SkippedByDeferredDeepLink))});
    EXPECT_EQ(links.processed, std::vector<std::optional<DeepLinkPayload>>{link});
}

// Covers a category without a target, a title that is not found and an answer with two titles,
// which is ambiguous and so counts as none.
TEST_F(LaunchTest, ALinkThatLeadsNowhereGivesTheUsualFirstScreenAndStaysUncounted)
{
    struct Case {
        const char* name;
        DeepLinkPayload link;
        std::string titles;
    };
    // Links built by a function: g++ 12 takes an optional set by aggregate braces for uninitialised.
    const auto link = [](DeepLinkCategoryType type, const char* payload) {
        DeepLinkPayload result;
        result.categoryType = type;
        result.payload = payload;
        return result;
    };
    const std::vector<Case> cases{
        {"category None", link(DeepLinkCategoryType::None, "x"), ""},
        {"no such title", link(DeepLinkCategoryType::AppContent, "nobody"), R"({"data":[]})"},
        {"two titles", link(DeepLinkCategoryType::AppContent, "twin"), R"({"data":[{"id":1},{"id":2}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LoadLaunchLink expects exactly one call and answers index 0, so calls from the previous
        // case must not remain.
        client.calls.clear();
        // The previous source is already completed and would ignore a second result; a fresh one
        // lets this case deliver its own link.
        links.launchLink = {};
        LoadLaunchLink(c.link, c.titles);
        // The loader keeps the link even though no title was found, so a present link is not
        // enough to replace the usual first screen.
        EXPECT_EQ(loader.LaunchDeepLink(), c.link);
        EXPECT_EQ(loader.LaunchDeepLinkToon(), nullptr);
        onboarding = FakeOnboarding();
        onboarding.loaded = true;
        Launch();
        EXPECT_EQ(Stack(), std::vector<std::string>{"OnboardingScreen"});
        EXPECT_TRUE(links.processed.empty());
        EXPECT_TRUE(reader.opened.empty());
        while (BaseScreen* top = t.screens.GetTopScreen())
            t.screens.CloseScreen(*top, true, true);
    }
}

TEST_F(LaunchTest, ACommunityLinkOpensItsPageAndCountsOnceThePageHasOpened)
{
    const DeepLinkPayload link{DeepLinkCategoryType::UGMC, "/club/42"};
    LoadLaunchLink(link);
    FakeUgmcFacade facade;
    Launch(&facade);
    EXPECT_EQ(Stack(), std::vector<std::string>{"MainScreen"});
    // The path reaches the facade unchanged, with an empty analytics screen id and "deep_link" as
    // the source.
    EXPECT_EQ(facade.opened, std::vector<std::string>{"/club/42 '' deep_link"});
    // The page has been requested but its task is still pending, so the link must not count yet.
    EXPECT_TRUE(links.processed.empty());
    facade.open.TrySetResult();
    t.loop.RunFrames(1);
    EXPECT_EQ(links.processed, std::vector<std::optional<DeepLinkPayload>>{link});

    // Once the routing is gone (a reload), a page that opens late reaches nothing.
    links.processed.clear();
    // The first source is completed; a new one makes the second opening pend, so that the manager
    // can be destroyed in the middle of it.
    facade.open = {};
    Launch(&facade);
    launch.reset();
    facade.open.TrySetResult();
    t.loop.RunFrames(1);
    EXPECT_TRUE(links.processed.empty());
}

// Finding the title is what makes the link count: title 8 is found, has nothing to read, and the
// reader is never asked.
TEST_F(LaunchTest, ALinkedTitleWithoutEpisodesLeavesTheMainScreenAndStillCountsAsProcessed)
{
    const DeepLinkPayload link{DeepLinkCategoryType::AppContent, "empty"};
    LoadLaunchLink(link, R"({"data":[{"id":8,"type":"comic","episodes":[]}]})");
    Launch();
    EXPECT_EQ(Stack(), std::vector<std::string>{"MainScreen"});
    EXPECT_TRUE(reader.opened.empty());
    EXPECT_EQ(links.processed, std::vector<std::optional<DeepLinkPayload>>{link});
}

TEST_F(LaunchTest, ACommunityLinkToAnotherHostIsRefusedAndTheUsualFirstScreenOpens)
{
    // Makes the onboarding due and loaded, so that falling back to the usual first screen is
    // distinguishable from opening the main screen for a link.
    onboarding.loaded = true;
    LoadLaunchLink(DeepLinkPayload{DeepLinkCategoryType::UGMC, "https://evil.example/steal"});
    FakeUgmcFacade facade;
    Launch(&facade);
    EXPECT_EQ(Stack(), std::vector<std::string>{"OnboardingScreen"});
    EXPECT_TRUE(facade.opened.empty());
    EXPECT_TRUE(links.processed.empty());
    // Compares the whole list, so the refusal must be logged once and nothing else may be logged
    // as an error.
    EXPECT_EQ(t.errors, std::vector<std::string>{
                            "[LaunchManager] Unable to open a community link outside the community service"});
}

// Both cases end in a completed task with a null title. They differ in the loader's own log: none
// for status 500, one line for a 200 answer whose JSON breaks off.
TEST_F(LaunchTest, TheTitleRequestLogsWhatIsNoFailedCall)
{
    struct Case {
        const char* name;
        int status;
        std::size_t errors;
    };
    for (const Case& c : {Case{"a failed call", 500, 0}, Case{"an unreadable answer", 200, 1}}) {
        SCOPED_TRACE(c.name);
        t.errors.clear();
        client.calls.clear();
        Platform::Task<std::shared_ptr<const Protocol::ToonResource>> loading =
            loader.LoadToon({DeepLinkCategoryType::AppContent, "wild-storm"});
        ASSERT_EQ(client.calls.size(), 1u);
        if (c.status == 200)
            client.Answer(0, 200, "{\"data\": [");
        else
            client.Fail(0, c.status);
        t.loop.RunFrames(3);
        ASSERT_TRUE(loading.IsCompletedSuccessfully());
        EXPECT_EQ(loading.GetResult(), nullptr);
        // Counts just the lines with the loader's prefix, so errors logged by other code on the
        // way do not affect the result.
        const auto own = std::count_if(t.errors.begin(), t.errors.end(), [](const std::string& line) {
            return line.starts_with("[DeepLinkToonLoader] Unable to load the linked title");
        });
        EXPECT_EQ(static_cast<std::size_t>(own), c.errors) << ::testing::PrintToString(t.errors);
    }
}

TEST_F(LaunchTest, TheLoaderWaitsForTheAttributionServiceAndSucceedsWithoutALink)
{
    start = loader.StartInitializationAsync({});
    // Two frames pass with neither result set; the start must still be waiting for the attribution
    // service.
    t.loop.RunFrames(2);
    EXPECT_FALSE(start.IsCompleted());
    attribution.TrySetInitializationResult(true);
    t.loop.RunFrames(1);
    EXPECT_FALSE(start.IsCompleted());
    // An empty link ends the wait as a success, and no title request is sent for it.
    links.launchLink.TrySetResult(std::nullopt);
    t.loop.RunFrames(1);
    ASSERT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_TRUE(loader.InitializationTask().GetResult());
    EXPECT_FALSE(loader.LaunchDeepLink().has_value());
    EXPECT_TRUE(client.calls.empty());
}

// A failed request costs the launch its linked title, not its start: the task succeeds, the title
// is null and no error is logged.
TEST_F(LaunchTest, AFailedTitleRequestIsNoStartFailure)
{
    start = loader.StartInitializationAsync({});
    attribution.TrySetInitializationResult(true);
    t.loop.RunFrames(1);
    links.launchLink.TrySetResult(DeepLinkPayload{DeepLinkCategoryType::AppContent, "wild-storm"});
    t.loop.RunFrames(1);
    ASSERT_EQ(client.calls.size(), 1u);
    client.Fail(0, 500);
    t.loop.RunFrames(2);
    ASSERT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_EQ(loader.LaunchDeepLinkToon(), nullptr);
    EXPECT_TRUE(t.errors.empty());
}

} // namespace
} // namespace Orvane::Testing
