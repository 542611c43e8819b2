/*
 * Starts the whole app against a development back end and checks what the onboarding choice does
 * to the screen stack, the stored result, the requests and the analytics. The fixture finds
 * managers and screens through the current run, so its helpers work only while a run is alive. The
 * tests give the back end its offer, record and faults before they start the app. One test follows
 * a pick through to the next start; the other walks a table of starts in which no choice is shown.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/render/SdlRenderer.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/core/storage/LocalStorage.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/OnboardingManager.h"
#include "src/discovery/OnboardingSaveData.h"
#include "src/discovery/onboarding/OnboardingScreen.h"
#include "src/discovery/onboarding/OnboardingToonCard.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/screens/ScreenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using Onboarding::OnboardingResultType;
using Onboarding::OnboardingScreen;

// Builds the remote record as text, one selection per id in the given order and with repeats kept,
// so that a caller can also make a record the app refuses.
std::string OnboardingRecord(const std::vector<std::string>& semanticIds)
{
    // Made an array at once, so that an empty list would be written as []; a default json value
    // would be written as null.
    nlohmann::json selections = nlohmann::json::array();
    for (const std::string& id : semanticIds)
        selections.push_back({{"semanticId", id}, {"genreNameKey", "genre_action"}, {"genreTextHexColor", "#FFFFFF"}});
    return nlohmann::json{{"version", {{"major", 99}, {"minor", 0}, {"patch", 0}}},
                          {"isOnboardingEnabled", true},
                          {"toonSelectionConfigs", selections}}
        .dump();
}

class OnboardingTest : public E2eTest {
protected:
    void TearDown() override
    {
        // The presenter was built on run->loop and *renderer, so it goes before the base class
        // cleans up.
        presenter.reset();
        E2eTest::TearDown();
        Platform::Screen::Reset();
    }

    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    OnboardingScreen* Onboarding() { return Screens().FindScreen<OnboardingScreen>(); }
    Onboarding::OnboardingManager& Manager() { return run->Get<Onboarding::OnboardingManager>(); }
    OnboardingResultType StoredResult()
    {
        return run->Get<StorageSystem::LocalStorage>().GetOrNew<Onboarding::OnboardingSaveData>()->result;
    }
    // Keeps the title requests whose query names semantic ids. Other calls to the same path are
    // left out, so the counts in the tests are not raised by them.
    nlohmann::json TitleRequests() const
    {
        nlohmann::json found = nlohmann::json::array();
        for (const auto& request : backEnd.RequestsTo("GET", "/api/v2/toons/toons"))
            if (request["query"].get<std::string>().find("semantic_id") != std::string::npos)
                found.push_back(request);
        return found;
    }
    // Call it only after the presenter is made, as the pointer is used unchecked. Settling first
    // lets the picture be taken of a screen at rest.
    void ExpectPicture(const std::string& label)
    {
        run->Settle();
        ExpectFrameMatches(*presenter, label);
    }

    std::unique_ptr<Platform::SdlRenderer> renderer;
    std::unique_ptr<Platform::FramePresenter> presenter;
};

// A first start offers the shipped choice (a remote record that repeats an id is refused for
// it), a pick starts the comic over the main screen, and the next start goes to the feed.
TEST_F(OnboardingTest, AFirstStartOffersTheChoiceAndAPickStartsTheReaderOnce)
{
    Platform::Screen::SetSize(360, 640);
    backEnd.OfferOnboarding();
    // The id b stands at the zero-based indexes 1 and 3, the numbers in the log line expected
    // below. None of these ids is in the shipped choice, so the query and the cards show which
    // record was used.
    backEnd.SetRemoteConfig({{"onboarding_config_v3", OnboardingRecord({"a", "b", "c", "b"})}});
    StartSignedIn();
    ASSERT_TRUE(run->WaitUntil([&] { return Onboarding() != nullptr; }));
    EXPECT_EQ(log.EntriesWith("Found same semantic id under indexes '1' and '3' !").size(), 1u);
    EXPECT_TRUE(log.EntriesWith("is missing from a backend response").empty());
    EXPECT_TRUE(Manager().IsLoaded());

    const nlohmann::json requests = TitleRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["query"], "filter[semantic_id]=wild-storm,ashen-orchard-novel,paper-oath-show,"
                                    "golden-diner-audio&filter[type]=comic,novel,show,audio&"
                                    "include=media,episodes,tags&per_page=4");
    ASSERT_EQ(Onboarding()->Cards().size(), 4u);
    std::vector<std::string> order;
    // A card without a toon adds an empty string, so it fails the comparison below instead of
    // being dereferenced.
    for (const auto* card : Onboarding()->Cards())
        order.push_back(card->Toon() ? card->Toon()->semanticId : "");
    EXPECT_EQ(order,
              (std::vector<std::string>{"wild-storm", "ashen-orchard-novel", "paper-oath-show", "golden-diner-audio"}));

    renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    presenter = std::make_unique<Platform::FramePresenter>(run->loop, *renderer, options);
    ExpectPicture("OnboardingChoicePicture");

    // The order check above has shown that the front card is wild-storm.
    Onboarding()->Cards().front()->GetParts().button->onClick.Invoke();
    auto& reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>();
    // The pick is over when the reader has a screen, has finished loading and the onboarding
    // screen is gone. Waiting for less could catch the stack in the middle of the change.
    ASSERT_TRUE(run->WaitUntil([&] { return reader.Screen() && !reader.IsLoading() && Onboarding() == nullptr; }));
    const std::vector<BaseScreen*>& stack = Screens().Screens();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_NE(dynamic_cast<Discovery::MainScreen*>(stack[0]), nullptr);
    EXPECT_EQ(stack[1], reader.Screen());
    EXPECT_EQ(StoredResult(), OnboardingResultType::Completed);
    const std::vector<std::string> events = AnalyticsEvents();
    // Gives the index of an event, or events.size() when it is absent. The last of the three
    // comparisons proves that onboarding_finished was sent, and through the two before it that the
    // other events were sent too, each ahead of the next.
    const auto at = [&](const char* name) { return std::find(events.begin(), events.end(), name) - events.begin(); };
    EXPECT_LT(at("onboarding_started"), at("onboarding_toon_selected"));
    EXPECT_LT(at("onboarding_toon_selected"), at("onboarding_finished"));
    EXPECT_LT(at("onboarding_finished"), static_cast<long>(events.size()));

    // A second result changes nothing.
    Manager().Complete("app_loading", OnboardingResultType::SkippedByDeferredDeepLink);
    EXPECT_EQ(StoredResult(), OnboardingResultType::Completed);
    const std::vector<std::string> after = AnalyticsEvents();
    EXPECT_EQ(std::count(after.begin(), after.end(), "onboarding_finished"), 1);

    // It was built on this run's loop, so it is dropped before the app is started again.
    presenter.reset();
    AppStart& again = Start();
    ASSERT_TRUE(again.FinishStart());
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().FindScreen<Discovery::MainScreen>() != nullptr; }));
    EXPECT_EQ(Onboarding(), nullptr);
    // The requests were not cleared in between, so the one counted here is still that of the first
    // start.
    EXPECT_EQ(TitleRequests().size(), 1u) << "the next start asks for no titles";
}

// Whatever keeps the choice from loading, the main screen opens and the onboarding is over.
TEST_F(OnboardingTest, WithoutItsTitlesTheStartOpensTheMainScreenAndRecordsTheEnd)
{
    // One start: what the back end is given, then what must be stored, logged and requested. A
    // null errorLine means that the log is not checked for that case.
    struct Case {
        const char* name;
        bool offered;
        std::vector<std::string> semanticIds;
        bool failRequest;
        OnboardingResultType stored;
        const char* errorLine;
        std::size_t requests;
    };
    for (const Case& c : std::vector<Case>{
             {"disabled", false, {}, false, OnboardingResultType::OnboardingDisabled, nullptr, 0},
             {"a configured title is missing",
              true,
              {"wild-storm", "no-such-title"},
              false,
              OnboardingResultType::Error,
              "Requested toon with semantic id no-such-title is missing from a backend response. Toons in "
              "response: [wild-storm]",
              1},
             {"the titles request fails", true, {"wild-storm"}, true, OnboardingResultType::Error, nullptr, 1},
         }) {
        SCOPED_TRACE(c.name);
        // Every case is a first start.
        run.reset();
        // The run is reset first, so that no app is using the folder while its contents go. An
        // emptied folder leaves no stored result from the case before.
        for (const auto& entry : std::filesystem::directory_iterator(dataDir.Path()))
            std::filesystem::remove_all(entry.path());
        backEnd.ClearRequests();
        backEnd.ClearFaults();
        if (c.offered)
            backEnd.OfferOnboarding();
        // No ids means an empty remote config, not a record with an empty selection.
        backEnd.SetRemoteConfig(c.semanticIds.empty()
                                    ? nlohmann::json::object()
                                    : nlohmann::json{{"onboarding_config_v3", OnboardingRecord(c.semanticIds)}});
        if (c.failRequest)
            backEnd.AddFault({{"path", "/api/v2/toons/toons"}, {"status", 500}});
        StartSignedIn();
        ASSERT_TRUE(run->WaitUntil([&] { return Screens().FindScreen<Discovery::MainScreen>() != nullptr; }));
        EXPECT_EQ(Onboarding(), nullptr);
        EXPECT_EQ(StoredResult(), c.stored);
        EXPECT_EQ(TitleRequests().size(), c.requests);
        if (c.errorLine) {
            EXPECT_EQ(log.EntriesWith(c.errorLine).size(), 1u);
        }
        if (c.failRequest) {
            // A missing title and a failed request both store Error; the faulted task is checked
            // for the failed request alone.
            EXPECT_TRUE(Manager().InitializationTask().IsFaulted());
        }
    }
}

} // namespace
} // namespace Orvane::E2e
