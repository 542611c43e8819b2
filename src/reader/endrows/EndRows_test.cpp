/*
 * Checks the rows at the end of the reading list: end message, next episode, next title, user
 * actions and similar titles. Most tests open a made-up title in the shared wrapper, build a view
 * on an inactive node with doubles or plain components as its parts, then activate it and run
 * frames on the manual clock. Further Open calls act as reloads, and answers and events are fed in
 * by hand, so each test sets their order. The last two tests build the rows from their registered
 * templates instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "tests/doubles/ToonsAccessManagerStub.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/discovery/IYouMayAlsoLike.h"
#include "src/engagement/IShareButton.h"
#include "src/engagement/ISharingManager.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/cells/ReadPageCellView.h"
#include "src/reader/endrows/ReadPageEndMessageView.h"
#include "src/reader/endrows/ReadPageEndRowTemplates.h"
#include "src/reader/endrows/ReadPageNextEpisodeView.h"
#include "src/reader/endrows/ReadPageNextToonView.h"
#include "src/reader/endrows/ReadPageUserActionsPanel.h"
#include "src/reader/endrows/ReadPageYouMayAlsoLikeView.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/series/IComicEpisodesScreen.h"
#include "src/series/IItemCardEpisodeComic.h"
#include "src/series/ILikesFavoritesToggle.h"
#include "src/series/IToonCard.h"

namespace Orvane::Reader {
namespace {

using Protocol::EpisodeResource;
using Protocol::ToonAccessData;
using Protocol::ToonResource;

// Logs each access request and answers it at once with no data. Usable access therefore reaches a
// view only through the update event that AccessArrives raises.
class RecordingAccess final : public Commerce::Testing::ToonsAccessManagerStub {
public:
    Platform::Task<std::shared_ptr<ToonAccessData>> GetToonAccess(int toonId, bool forceRequest,
                                                                  Platform::CancellationToken) override
    {
        requests.push_back(std::to_string(toonId) + (forceRequest ? " forced" : " cached"));
        return Platform::Task<std::shared_ptr<ToonAccessData>>::FromResult(nullptr);
    }
    const Protocol::EpisodeAccessData* GetEpisodeAccessData(const ToonAccessData&, int) const override
    {
        return nullptr;
    }
    std::optional<DateTime> GetAccessExpiresAt(const ToonAccessData&, int) const override { return std::nullopt; }
    Platform::Task<bool> UnlockEpisodeSilently(int, int, Commerce::AccessType) override
    {
        return Platform::Task<bool>::FromResult(false);
    }
    std::vector<std::string> requests;
};

// Writes three different setters into one list, so a test can check the order between them and not
// just their values. A null argument is logged too, as "none" or "no access".
class RecordingEpisodeCard final : public Series::IItemCardEpisodeComic {
public:
    void SetDataOrNull(std::shared_ptr<EpisodeResource> episode) override
    {
        calls.push_back("episode " + (episode ? std::to_string(episode->id) : std::string("none")));
    }
    void SetupReadingProgressOrNull(const Protocol::EpisodeProgressData* progress, std::optional<float> live) override
    {
        calls.push_back("progress " + (progress ? std::to_string(progress->episodeId) : std::string("none")) +
                        (live ? " live" : ""));
    }
    void SetToonAccessData(std::shared_ptr<ToonAccessData> access) override
    {
        calls.push_back(access ? "access" : "no access");
    }
    std::vector<std::string> calls;
};

// Packs the last Setup call into one string, such as "toon 7 progress 2 access parent". It serves
// both as the screen the template makes and as the parent handed to the view.
class ComicEpisodesDouble final : public Series::IComicEpisodesScreen {
public:
    void Setup(std::shared_ptr<Protocol::ToonResource> toon, const std::vector<Protocol::EpisodeProgressData>& progress,
               std::shared_ptr<ToonAccessData> access, BaseScreen* parent) override
    {
        setup = "toon " + std::to_string(toon ? toon->id : 0) + " progress " + std::to_string(progress.size()) +
                (access ? " access" : " no access") + (parent ? " parent" : " no parent");
    }
    void SetupEpisodeNumber(int) override { }
    std::string setup;
};

// A null title is logged as "none", which is how a test sees the card being emptied before the
// real title arrives.
class RecordingToonCard final : public Series::IToonCard {
public:
    void SetDataOrNull(std::shared_ptr<ToonResource> toon) override
    {
        calls.push_back(toon ? std::to_string(toon->id) : std::string("none"));
    }
    std::vector<std::string> calls;
};

// Null becomes 0, an id that none of these tests gives a title.
class RecordingToggle final : public Series::ILikesFavoritesToggle {
public:
    void SetToon(std::shared_ptr<ToonResource> toon) override { toons.push_back(toon ? toon->id : 0); }
    std::vector<int> toons;
};

class RecordingShare final : public Analytics::IShareButton {
public:
    void Init(std::shared_ptr<EpisodeResource> episode, int contentVersion) override
    {
        calls.push_back(std::to_string(episode->id) + " v" + std::to_string(contentVersion));
    }
    std::vector<std::string> calls;
};

class Sharing final : public Analytics::ISharingManager {
public:
    bool IsSharingEnabled() const override { return enabled; }
    void ShareContent(const Analytics::SharingOptions&, const std::vector<Analytics::EventParameter>&) override { }
    bool enabled = true;
};

class RecordingStrip final : public Discovery::IYouMayAlsoLike {
public:
    // Logs the type's number and the excluded id: comic 7 gives "0 without 7", and podcast 11,
    // which comes with an empty type, gives "none without 11".
    void SetContentType(std::optional<Protocol::ToonTypeSingle> type, std::optional<int> excluded) override
    {
        calls.push_back((type ? std::to_string(static_cast<int>(*type)) : std::string("none")) + " without " +
                        (excluded ? std::to_string(*excluded) : std::string("none")));
    }
    std::vector<std::string> calls;
};

// The discovery module's strip as its template would make it.
class HostedStrip final : public Platform::Component, public Discovery::IYouMayAlsoLike {
public:
    void SetContentType(std::optional<Protocol::ToonTypeSingle>, std::optional<int> excluded) override
    {
        excludedIds.push_back(excluded);
    }
    std::vector<std::optional<int>> excludedIds;
};

class VersionedSource final : public IReadPageRequestController {
public:
    void Initialize(std::shared_ptr<ToonResource>) override { }
    bool IsReady() const override { return true; }
    void Reset() override { }
    void Dispose() override { }
    Platform::Task<> SendRequest(int) override { return Platform::Task<>::CompletedTask(); }
    int GetItemsCount(int) const override { return 0; }
    const std::string* GetItemContent(int, int) const override { return nullptr; }
    Platform::Vector2 GetItemSize(int, int) const override { return {}; }
    int GetCurrentPosition(int) const override { return 0; }
    // Gives neighbouring episodes different versions: 100 % 10 + 1 is 1, and 101 gives 2. A view
    // that paired one episode with another's version would show up in the log.
    int GetContentVersion(int episodeId) const override { return episodeId % 10 + 1; }
};

// A title of three English episodes (100, 101, 102) read from the first, with the end rows'
// views on nodes of a scene on the manual clock.
class EndRowsTest : public ::testing::Test {
protected:
    EndRowsTest() { Open(Testing::MakeToon(7, "comic", 3), 100); }
    // Destroys the nodes while the wrapper and the fake texts still exist, since this fixture's
    // members go only after the body. The extra frame lets work left over from the destruction run
    // within that time too.
    ~EndRowsTest() override
    {
        for (Platform::Node* node : nodes)
            node->Destroy();
        loop.RunFrames(1);
    }

    void Open(std::shared_ptr<ToonResource> toon, int episodeId)
    {
        // Each episode gets a link back to its title. This has to come before the move, after
        // which toon is null.
        for (const auto& episode : *toon->episodes)
            episode->toon = toon;
        wrapper.Initialize(std::move(toon), episodeId);
    }
    // Makes a node that stays off until the test has added its components and given them their
    // parts. The destructor destroys each recorded node, so a test that destroys one itself also
    // has to take it out of nodes.
    Platform::Node& Inactive(const std::string& name)
    {
        Platform::Node& node = t.scene.CreateNode(name);
        node.SetActive(false);
        nodes.push_back(&node);
        return node;
    }
    Localization::TextLocalizer& Localizer(Platform::Node& node)
    {
        auto& localizer = node.AddComponent<Localization::TextLocalizer>();
        localizer.SetTextComponent(&node.AddComponent<Platform::Text>());
        localizer.SetLocalizationManager(&texts);
        localizer.SetAutoLocalize(false);
        return localizer;
    }

    Orvane::Testing::ScreenStackFixture t;
    // Refers into t, so t has to be declared first.
    Platform::Loop& loop = t.loop;
    Orvane::Testing::FakeLocalizationManager texts;
    Testing::ReaderLocalization localization;
    // Built from localization.manager, so localization has to stay above it: members are made in
    // the order they are declared.
    ToonResourceWrapper wrapper{*localization.manager};
    std::vector<Platform::Node*> nodes;
};

// --- end message ---

TEST_F(EndRowsTest, TheMessageIsTheSeasonsEndOnlyForACompletedTitleWithNoNextEpisodeToLoad)
{
    struct Case {
        bool completed;
        // Used only in the failure message; the title gets one episode for each entry of locales.
        int episodes;
        // One inner list for each episode, holding its languages.
        std::vector<std::vector<std::string>> locales;
        const char* key;
    };
    const Case cases[] = {
        {true, 1, {{"en"}}, "season_end"}, // read to the last episode
        {false, 1, {{"en"}}, "end_tbc"}, // ongoing
        {true, 2, {{"en"}, {"en"}}, "end_tbc"}, // the next episode exists but is not in the list
        {true, 2, {{"en"}, {"fr"}}, "season_end"} // the next one is not in the app's language
    };
    for (const Case& c : cases) {
        auto toon = Testing::MakeToon(7, "comic", c.locales);
        toon->isCompleted = c.completed;
        // Reading starts at 100, so 101 is the next episode in the cases that have two.
        Open(toon, 100);
        // Every case gets its own node. Those of earlier cases stay alive until the fixture ends,
        // so each check reads the localizer made in its own pass.
        Platform::Node& node = Inactive("EndMessage");
        auto& localizer = Localizer(node);
        auto& view = node.AddComponent<ReadPageEndMessageView>();
        view.SetMessageText(&localizer);
        view.Construct(wrapper);
        node.SetActive(true);
        loop.RunFrames(1);
        EXPECT_EQ(localizer.LocalizationKey(), c.key) << c.episodes << " completed " << c.completed;
    }
}

// The same completed two-episode title is opened twice. At 100 the next episode, 101, is still to
// come; at 101 nothing follows, so the key changes from "end_tbc" to "season_end".
TEST_F(EndRowsTest, TheMessageFollowsEveryReloadOfTheTitle)
{
    auto toon = Testing::MakeToon(7, "comic", 2);
    toon->isCompleted = true;
    Open(toon, 100);
    Platform::Node& node = Inactive("EndMessage");
    auto& localizer = Localizer(node);
    auto& view = node.AddComponent<ReadPageEndMessageView>();
    view.SetMessageText(&localizer);
    view.Construct(wrapper);
    node.SetActive(true);
    loop.RunFrames(1);
    ASSERT_EQ(localizer.LocalizationKey(), "end_tbc");
    Open(toon, 101);
    // No frame runs after Open, so the view has to update within the reload's own notification.
    EXPECT_EQ(localizer.LocalizationKey(), "season_end");
}

// --- next-episode card ---

class NextEpisodeTest : public EndRowsTest {
protected:
    // Leaves the view started with episode 100 open, so every test begins with episode 101 on the
    // card and one access request made.
    NextEpisodeTest()
    {
        t.templates.Register("Screens/ComicEpisodesScreen", [this](Platform::Node& root) {
            // Numbered names tell a replacement screen from the one before it.
            root.SetName("episodes " + std::to_string(++screensMade));
            root.AddComponent<ComicEpisodesDouble>();
        });
        Platform::Node& node = Inactive("NextEpisode");
        seeAll = &node.AddComponent<Platform::Button>();
        auto& view = node.AddComponent<ReadPageNextEpisodeView>();
        view.SetParts(&card, seeAll);
        view.Construct(access, t.screens, wrapper, &parent, progress);
        node.SetActive(true);
        loop.RunFrames(1);
    }
    void AccessArrives(int toonId)
    {
        // The data object is empty but not null, which is enough for the card double to log
        // "access".
        access.OnToonAccessDataUpdated().Invoke(toonId, std::make_shared<ToonAccessData>());
        loop.RunFrames(1);
    }
    // The call argument is the index of the request in client.calls, counted from 0. The frames
    // after the answer let the waiting code resume before the test checks its results.
    void ProgressArrives(std::size_t call, const std::string& body)
    {
        client.Answer(call, 200, body);
        loop.RunFrames(2);
    }

    RecordingAccess access;
    RecordingEpisodeCard card;
    Platform::Button* seeAll = nullptr;
    Orvane::Testing::FakeGameClient client;
    Testing::FakeUserProfile user;
    // Takes client and user, so both have to be declared above it.
    ToonReadingProgressService progress{client, user};
    ComicEpisodesDouble parent;
    int screensMade = 0;
};

TEST_F(NextEpisodeTest, TheCardShowsProgressAndLockStateOnceAccessAndThenProgressHaveArrived)
{
    EXPECT_THAT(card.calls, ::testing::ElementsAre("episode 101"));
    EXPECT_THAT(access.requests, ::testing::ElementsAre("7 forced"));
    // Progress is not requested yet: the view first waits for access to its own title.
    EXPECT_TRUE(client.calls.empty());

    AccessArrives(8);
    EXPECT_TRUE(client.calls.empty()) << "another title's access is not this card's";

    AccessArrives(7);
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_THAT(card.calls, ::testing::ElementsAre("episode 101")) << "the card waits for the progress";
    ProgressArrives(0, R"({"next_episode": 101, "episode_progress": [{"episode_id": 101}]})");
    // One fill is two calls, progress first and access second, which takes the list from one entry
    // to three.
    EXPECT_THAT(card.calls, ::testing::ElementsAre("episode 101", "progress 101", "access"));

    // While the progress is cached another access update asks nothing and changes nothing.
    AccessArrives(7);
    EXPECT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(card.calls.size(), 3u);
    // With the cache dropped, the same access event now leads to a second request, whose answer
    // fills the card again.
    progress.InvalidateCache(7);
    AccessArrives(7);
    ASSERT_EQ(client.calls.size(), 2u);
    ProgressArrives(1, R"({"next_episode": 101, "episode_progress": []})");
    EXPECT_THAT(card.calls, ::testing::ElementsAre("episode 101", "progress 101", "access", "progress none", "access"))
        << "an episode without progress still gets its lock state";
}

// The reader asks for the title's progress by itself: its answer may come before the card's
// access answer, and then no progress event follows the access.
TEST_F(NextEpisodeTest, ProgressCachedBeforeTheFirstAccessAnswerStillGivesTheCardItsLockState)
{
    // Plays the part of the reader's own request, made before access has arrived. The view holds
    // no access yet, so this first fill logs "no access".
    progress.GetReadingProgressAsync(7).Forget();
    ProgressArrives(0, R"({"next_episode": 101, "episode_progress": [{"episode_id": 101}]})");
    EXPECT_THAT(card.calls, ::testing::ElementsAre("episode 101", "progress 101", "no access"));

    // Access alone now refills the card from the cache: one episode entry, two from the first fill
    // and two from this one make five.
    AccessArrives(7);
    EXPECT_EQ(client.calls.size(), 1u) << "the cached progress serves";
    EXPECT_THAT(card.calls,
                ::testing::ElementsAre("episode 101", "progress 101", "no access", "progress 101", "access"));
    AccessArrives(7);
    EXPECT_EQ(card.calls.size(), 5u) << "once filled, the card follows progress events only";
}

TEST_F(NextEpisodeTest, AfterAReloadTheCardMovesToTheNewNextEpisodeAndAsksForAccessAgain)
{
    // With 101 open the card moves on to 102. Once 102 is opened, the last of the three, the log
    // stays at two entries.
    Open(Testing::MakeToon(7, "comic", 3), 101);
    EXPECT_THAT(card.calls, ::testing::ElementsAre("episode 101", "episode 102"));
    EXPECT_THAT(access.requests, ::testing::ElementsAre("7 forced", "7 forced"));
    Open(Testing::MakeToon(7, "comic", 3), 102);
    EXPECT_EQ(card.calls.size(), 2u) << "no next episode: the card stays";
}

TEST_F(NextEpisodeTest, SeeAllReplacesAnOpenAllEpisodesScreen)
{
    // Both answers have to be in first, because the opened screen is given the access and the
    // progress list. The two entries in this body are the "progress 2" in the expected setup.
    AccessArrives(7);
    ProgressArrives(0, R"({"episode_progress": [{"episode_id": 100}, {"episode_id": 101}]})");
    seeAll->onClick.Invoke();
    loop.RunFrames(1);
    auto* first = t.screens.FindScreen<Series::IComicEpisodesScreen>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dynamic_cast<ComicEpisodesDouble*>(first)->setup, "toon 7 progress 2 access parent");

    seeAll->onClick.Invoke();
    // A long run of frames gives the first screen time to close, so that only its successor is
    // left to count.
    loop.RunFrames(30);
    auto* second = t.screens.FindScreen<Series::IComicEpisodesScreen>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The number in the name proves that this is the second screen made, whatever its address.
    EXPECT_EQ(second->GetNode().Name(), "episodes 2");
    EXPECT_EQ(screensMade, 2);
    // Looks through the whole stack, since FindScreen returns a single screen and would not reveal
    // a second one.
    std::size_t open = 0;
    for (BaseScreen* screen : t.screens.Screens())
        open += dynamic_cast<Series::IComicEpisodesScreen*>(screen) ? 1 : 0;
    EXPECT_EQ(open, 1u);
}

// --- next title ---

class NextToonTest : public EndRowsTest {
protected:
    // Opens comic 7 with one episode and a next title that is given only its id and type, so the
    // description has to come from the request's answer. Each call makes a new row and points the
    // fixture's fields at it, which lets a test build several in turn.
    void Build(const std::string& nextType)
    {
        auto toon = Testing::MakeToon(7, "comic", 1);
        toon->nextToon = std::make_shared<ToonResource>();
        toon->nextToon->id = 42;
        toon->nextToon->type = nextType;
        Open(toon, 100);
        node = &Inactive("NextToon");
        title = &Localizer(node->CreateChild("Title"));
        description = &node->CreateChild("Description").AddComponent<Platform::Text>();
        loading = &node->CreateChild("Loading");
        auto& view = node->AddComponent<ReadPageNextToonView>();
        view.SetParts(&card, description, title, loading);
        view.Construct(&wrapper, client);
        node->SetActive(true);
        loop.RunFrames(1);
    }
    void Answer(std::size_t call)
    {
        // The type here is fixed as novel whatever Build was given; the tests that use this answer
        // check the id, the description and the loading state, not the type.
        client.Answer(call, 200, R"({"data": {"id": 42, "type": "novel", "description": "A sequel"}})");
        loop.RunFrames(2);
    }

    Orvane::Testing::FakeGameClient client;
    RecordingToonCard card;
    Platform::Node* node = nullptr;
    Localization::TextLocalizer* title = nullptr;
    Platform::Text* description = nullptr;
    Platform::Node* loading = nullptr;
};

TEST_F(NextToonTest, TheHeaderFollowsTheNextTitlesType)
{
    // No request is answered here, so the header has to come from the type already on the open
    // title. Of the three types only comic has a header of its own; novel and show share one.
    for (const auto& [type, key] : {std::pair{"comic", "next_toon_header"}, std::pair{"novel", "next_novel_header"},
                                    std::pair{"show", "next_novel_header"}}) {
        Build(type);
        EXPECT_EQ(title->LocalizationKey(), key) << type;
    }
}

TEST_F(NextToonTest, TheNextTitleIsLoadedWithMediaAndTagsBeforeItIsShown)
{
    Build("novel");
    // The bare title 42 must not reach the card: until the full one arrives, the card is emptied
    // and the loading node stays on.
    EXPECT_THAT(card.calls, ::testing::ElementsAre("none"));
    EXPECT_TRUE(loading->ActiveSelf());
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(client.calls[0].url, "/v2/toons/toons/42?include=media,tags") << "include 17";
    Answer(0);
    EXPECT_THAT(card.calls, ::testing::ElementsAre("none", "42"));
    EXPECT_EQ(description->GetText(), "A sequel");
    EXPECT_FALSE(loading->ActiveSelf());
}

TEST_F(NextToonTest, AFailureIsLoggedAndKeepsTheLoadingStateUntilARetry)
{
    // Made before the row, so that it catches what is logged from the start.
    Orvane::Testing::ErrorLines errors;
    Build("comic");
    client.Fail(0, 500);
    loop.RunFrames(2);
    EXPECT_TRUE(loading->ActiveSelf());
    ASSERT_EQ(errors.On("ReadPageNextToonView").size(), 1u);
    // Only the start of the line is checked; the reason that follows is left open.
    EXPECT_THAT(errors.On("ReadPageNextToonView")[0],
                ::testing::StartsWith("Something wrong while getting toon by id: 42. Unable to UpdateView! Reason: "));
    // The event makes the row ask again at once, with no frame in between, so the new request has
    // index 1.
    client.reload.Invoke();
    ASSERT_EQ(client.calls.size(), 2u) << "a retry of failed requests refreshes the row";
    Answer(1);
    EXPECT_FALSE(loading->ActiveSelf());
}

TEST_F(NextToonTest, ARowOffScreenDuringAnUpdateRefreshesWhenShownAgain)
{
    Build("comic");
    Answer(0);
    // While the row is off, neither the appended episode nor the reload sends a request. Switching
    // it on sends exactly one for both changes, taking the count from 1 to 2 with no frame needed.
    node->SetActive(false);
    wrapper.AppendLoadedEpisode(100);
    Open(wrapper.GetToonResource(), 100);
    EXPECT_EQ(client.calls.size(), 1u);
    node->SetActive(true);
    EXPECT_EQ(client.calls.size(), 2u);
}

TEST_F(NextToonTest, DestroyingTheRowCancelsItsRequestSilently)
{
    Orvane::Testing::ErrorLines errors;
    Build("comic");
    // The request is still unanswered here, so the row goes away while waiting for it.
    node->Destroy();
    loop.RunFrames(2);
    // The node is already destroyed, and the fixture must not destroy it again.
    nodes.clear();
    EXPECT_TRUE(errors.Lines().empty());
}

// --- like, favourite and share ---

TEST_F(EndRowsTest, TheShareButtonIsSetUpOnlyWhileSharingIsEnabledAndTheTogglesAlwaysFollowTheTitle)
{
    for (const bool enabled : {true, false}) {
        Open(Testing::MakeToon(7, "comic", 3), 100);
        Sharing sharing;
        sharing.enabled = enabled;
        VersionedSource source;
        RecordingToggle like;
        RecordingToggle favourite;
        RecordingShare share;
        Platform::Node& node = Inactive("Actions");
        auto& panel = node.AddComponent<ReadPageUserActionsPanel>();
        panel.SetParts({&like, &favourite}, &share);
        panel.Construct(&sharing, wrapper, source);
        node.SetActive(true);
        loop.RunFrames(1);
        // A change of episode concerns only the share button: it logs "101 v2", while the toggles
        // keep their single 7. Opening title 9 then reaches the toggles but adds no third share
        // entry.
        wrapper.SetCurrentEpisode(101);
        Open(Testing::MakeToon(9, "novel", 3), 100);
        EXPECT_THAT(like.toons, ::testing::ElementsAre(7, 9));
        EXPECT_THAT(favourite.toons, ::testing::ElementsAre(7, 9));
        if (enabled) {
            EXPECT_THAT(share.calls, ::testing::ElementsAre("100 v1", "101 v2"))
                << "the current episode and its version";
        } else {
            EXPECT_TRUE(share.calls.empty());
        }
        // The doubles live only for this pass and the panel points at them, so the row has to go
        // before the pass ends. Inactive put it last in nodes, which is why pop_back removes the
        // right one.
        node.Destroy();
        nodes.pop_back();
        loop.RunFrames(1);
    }
}

// --- similar titles ---

TEST_F(EndRowsTest, TheSimilarTitlesAreSetOncePerTitleWithoutTheTitleBeingRead)
{
    RecordingStrip strip;
    Platform::Node& node = Inactive("Similar");
    auto& view = node.AddComponent<ReadPageYouMayAlsoLikeView>();
    view.SetYouMayAlsoLike(&strip);
    view.Construct(wrapper);
    node.SetActive(true);
    loop.RunFrames(1);
    // The appended episode and the reload of title 7 add nothing to the log; only titles 9 and 11
    // bring new calls. The podcast gives an empty type, yet its id is still excluded.
    wrapper.AppendLoadedEpisode(101);
    Open(Testing::MakeToon(7, "comic", 3), 102);
    Open(Testing::MakeToon(9, "novel", 1), 100);
    Open(Testing::MakeToon(11, "podcast", 1), 100);
    EXPECT_THAT(strip.calls, ::testing::ElementsAre("0 without 7", "1 without 9", "none without 11"));
}

// The row hosts the discovery module's strip by its template, scaled from the strip's own
// height so that it covers the row exactly.
TEST_F(EndRowsTest, TheSimilarTitlesRowHostsTheStripScaledToTheRow)
{
    Open(Testing::MakeToon(7, "comic", 3), 100);
    Platform::TemplateRegistry registry;
    ReadPageEndRowTemplates::Register(registry);
    registry.Register(std::string(Discovery::IYouMayAlsoLike::TemplatePath), [](Platform::Node& root) {
        // The strip fills its parent, so its rectangles show the size and scale that the row gives
        // it.
        root.Transform().FillParent();
        root.AddComponent<HostedStrip>();
    });
    Platform::Container scope;
    scope.Bind<ToonResourceWrapper>().FromInstance(wrapper);
    scope.Build();
    Platform::Node& list = Inactive("List");
    // The width of 1080 is what the hosted strip is later checked against.
    list.Transform().SetSizeDelta({1080, 1920});
    list.SetActive(true);
    Platform::Node& row = registry.Instantiate(ReadPageEndRowTemplates::YouMayAlsoLike, &list, true, &scope);
    loop.RunFrames(1);
    auto* strip = row.GetComponentInChildren<HostedStrip>();
    ASSERT_NE(strip, nullptr);
    EXPECT_THAT(strip->excludedIds, ::testing::ElementsAre(std::optional<int>(7)));
    const Platform::Rect cell = row.Transform().GetWorldRect();
    const Platform::Rect hosted = strip->GetNode().Transform().GetWorldRect();
    EXPECT_NEAR(hosted.x, cell.x, 0.01f);
    EXPECT_NEAR(hosted.y, cell.y, 0.01f);
    // The world rectangle includes scaling and has to match the row, while the local one checked
    // last keeps the template's own height. Together they prove that the strip is scaled and not
    // just resized.
    EXPECT_NEAR(hosted.width, 1080, 0.01f);
    EXPECT_NEAR(hosted.height, ReadPageEndRowTemplates::YouMayAlsoLikeHeight, 0.01f);
    EXPECT_NEAR(strip->GetNode().Transform().GetRect().height, Discovery::IYouMayAlsoLike::TemplateHeight, 0.01f)
        << "laid out at its own height";
}

} // namespace
} // namespace Orvane::Reader

namespace Orvane::Reader {
namespace {

// The rows made from their templates in a reader scope that has only the loaded title and the
// localization: each holds its view, the message row says its text, and the rest wait quietly.
TEST_F(EndRowsTest, EveryEndRowTemplateMakesACellWithItsViewAndTheMessageIsShown)
{
    // A completed title with a single episode leaves nothing to read next, so the message row has
    // to say "season_end".
    auto toon = Testing::MakeToon(7, "comic", 1);
    toon->isCompleted = true;
    Open(toon, 100);
    Platform::TemplateRegistry registry;
    ReadPageEndRowTemplates::Register(registry);
    Platform::Container scope;
    scope.Bind<ToonResourceWrapper>().FromInstance(wrapper);
    scope.Bind<Localization::ILocalizationManager>().FromInstance(texts);
    scope.Build();
    Orvane::Testing::ErrorLines errors;
    Platform::Node& list = Inactive("List");
    list.SetActive(true);
    for (const auto& item : ReadPageEndRowTemplates::Items()) {
        // The scope is handed to each template so that the views can resolve from it. A service
        // they cannot find there has to end in a log line and must not stop the row from being
        // made.
        Platform::Node& cell = registry.Instantiate(item.ViewTemplate, &list, true, &scope);
        EXPECT_NE(cell.GetComponent<ReadPageCellView>(), nullptr) << item.ViewTemplate;
        EXPECT_GT(cell.Transform().SizeDelta().y, 0.0f) << item.ViewTemplate;
    }
    loop.RunFrames(1);
    const Platform::Node* message = list.Find("EndMessage");
    ASSERT_NE(message, nullptr);
    // Here the drawn text is compared, and the fake manager gives the key back as its text.
    EXPECT_EQ(message->GetComponentInChildren<Platform::Text>()->GetText(), "season_end");
    // A row added to or removed from Items needs a new count here.
    EXPECT_EQ(ReadPageEndRowTemplates::Items().size(), 5u);
    // The two rows that need services outside the scope log one line each, in this order; the
    // other three log nothing.
    EXPECT_THAT(errors.Lines(), ::testing::ElementsAre("[ReadPageNextEpisodeView] Unable to show the next episode: "
                                                       "the reader's services are missing",
                                                       "[ReadPageNextToonView] Unable to show the next title: no "
                                                       "content client"));
}

} // namespace
} // namespace Orvane::Reader
