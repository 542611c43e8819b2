/*
 * Runs the reader on a rig that shares the signed-in app's loop, client and profile, and checks
 * its behaviour over time: opening, the blocker, saved positions, reloads, appended episodes,
 * resizing, wheel input and analytics. A test takes a title from the back end's catalogue, opens
 * an episode through the rig's manager and polls the run until the state it wants is reached.
 * Results are then read from the list's cells and rows, the event log and the back end's request
 * log. Tests that need another client or window size replace the rig first.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "src/core/localization/LocalizationManager.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/ui/ContentLoaderPool.h"

#include "platform/input/PointerEventData.h"
#include "platform/ui/ScrollRect.h"
#include "src/backend/client/GenericListeners.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"
#include "src/engagement/ContentScreenOpenAnalytics.h"
#include "src/reader/GetStripWithSlicesRequestController.h"
#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/cells/ReadPageSlice.h"
#include "src/reader/screen/ReaderScreenRig_testsupport.h"
#include "src/ui/CustomScrollRect.h"

#include "src/screens/UILayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <unordered_map>

namespace Orvane::E2e {
namespace {

using nlohmann::json;
using Reader::ReadPageSlice;

// Every event with its parameters as text, in order.
class EventLog final : public Analytics::IAnalyticsController {
public:
    using Analytics::IAnalyticsController::SendEvent;
    // The parameters are kept by key, so a test can look one up without knowing the order in which
    // they were sent.
    struct Event {
        std::string name;
        std::map<std::string, std::string> parameters;
    };
    void SendEvent(std::string_view name, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>& parameters) override
    {
        Event event{std::string(name), {}};
        // A value that has no text is stored as an empty string, so its key can still be found. If
        // a key comes twice, the later value wins.
        for (const auto& p : parameters)
            event.parameters[p.key] = p.value.ToText().value_or("");
        events.push_back(std::move(event));
    }
    // Returns copies in sending order. A result taken earlier therefore stays as it was when more
    // events arrive, which lets tests compare before and after.
    std::vector<Event> Named(const std::string& name) const
    {
        std::vector<Event> found;
        for (const auto& e : events)
            if (e.name == name)
                found.push_back(e);
        return found;
    }
    std::vector<Event> events;
};

// The app's client, with the first slice of every strip under an address that tells no size: the
// back end still serves its picture.
class FirstSliceWithoutSize final : public Protocol::IGameClient {
public:
    explicit FirstSliceWithoutSize(Protocol::IGameClient& inner) : _inner(inner) { }
    Platform::Event<>& OnReloadFailedRequests() override { return _inner.OnReloadFailedRequests(); }
    Platform::Task<Protocol::NetworkResponse> SendRequest(Network::HttpMethod method, std::string url,
                                                          Protocol::RequestHeaders headers, bool showPopupOnFailure,
                                                          Platform::CancellationToken token,
                                                          std::optional<std::string> backendTokenOverride,
                                                          std::optional<std::string> body) override
    {
        // Send is a static coroutine that takes its arguments by value and the inner client by
        // pointer. Its frame owns the strings and headers while the request is under way and needs
        // nothing from this wrapper, but the inner client must live until the request ends.
        return Send(&_inner, method, std::move(url), std::move(headers), showPopupOnFailure, token,
                    std::move(backendTokenOverride), std::move(body));
    }
    Platform::CancellationToken Lifetime() const override { return _inner.Lifetime(); }

protected:
    // Both listener sets belong to the wrapper and are separate from the ones the inner client
    // has.
    Utils::GenericListeners& GlobalRequestListeners() override { return _requestListeners; }
    Utils::GenericListeners& GlobalResponseListeners() override { return _responseListeners; }

private:
    static Platform::Task<Protocol::NetworkResponse> Send(Protocol::IGameClient* inner, Network::HttpMethod method,
                                                          std::string url, Protocol::RequestHeaders headers,
                                                          bool showPopupOnFailure, Platform::CancellationToken token,
                                                          std::optional<std::string> backendTokenOverride,
                                                          std::optional<std::string> body)
    {
        // Has to be decided here, because the address is moved into the inner request just below.
        const bool strip = url.find("/strip") != std::string::npos;
        Platform::Task<Protocol::NetworkResponse> sending =
            inner->SendRequest(method, std::move(url), std::move(headers), showPopupOnFailure, token,
                               std::move(backendTokenOverride), std::move(body));
        Protocol::NetworkResponse response = co_await sending;
        if (!strip)
            co_return response;
        // Only the first media entry is changed, in each of its addresses; the other slices keep
        // theirs. The loop variable refers into the document, so assigning to it changes the text
        // dumped afterwards. Parsing throws if the response is not JSON, so this expects the strip
        // request to have succeeded.
        json document = json::parse(response.text);
        // The back end reads the path only; the name's last number is the query's.
        for (auto& [key, address] : document["data"]["media"][0]["urls"].items())
            address = address.get<std::string>() + "?v=_1.webp";
        response.text = document.dump();
        co_return response;
    }

    Protocol::IGameClient& _inner;
    Utils::GenericListeners _requestListeners;
    Utils::GenericListeners _responseListeners;
};

class ReaderScreenTest : public E2eTest {
protected:
    void SetUp() override
    {
        // The run must be signed in before the rig is built from its client, profile and storage.
        // No size is passed here, and the tests that use this rig count on a screen 400 wide.
        StartSignedIn();
        rig = std::make_unique<Reader::Testing::ReaderRig>(
            run->loop, run->Client(), run->Get<Localization::LocalizationManager>(),
            run->Get<StorageSystem::AccountSpecificStorage>(), run->Profile(), run->Profile(), events,
            run->Get<UI::ContentLoaderPool>(), &screenOpen);
    }
    void TearDown() override
    {
        // The rig uses the run's loop and services, so it goes before the base fixture's
        // tear-down.
        rig.reset();
        E2eTest::TearDown();
    }

    // The first title of the type with at least `episodes` episodes.
    std::shared_ptr<Protocol::ToonResource> FirstTitle(const std::string& type, std::size_t episodes = 3)
    {
        auto request = std::make_shared<Protocol::ListPublishedToonsRequest>();
        request->typeFilter = Protocol::ToonTypeFlags::All;
        request->includeFlags = Protocol::ToonIncludeFlags::Episodes;
        request->perPage = 50;
        auto sending = request->SendAsync(run->Client());
        // Failure and an absent list both give null, which the tests assert on before they use the
        // title. Only the first page of 50 titles is searched.
        if (!run->WaitFor(sending) || !sending.IsCompletedSuccessfully() || !sending.GetResult()->data)
            return nullptr;
        for (const auto& toon : *sending.GetResult()->data)
            if (toon->type == type && toon->episodes && toon->episodes->size() >= episodes)
                return toon;
        return nullptr;
    }
    // The index is not checked. The caller must have asked FirstTitle for enough episodes, three
    // by default.
    int EpisodeId(const Protocol::ToonResource& toon, std::size_t index) const { return (*toon.episodes)[index]->id; }

    // Opens and waits until the open flow has let the blocker go.
    bool OpenAndSettle(int toonId, int episodeId, bool autoUnlock = false)
    {
        rig->Manager().OpenOrUpdateAsync(toonId, episodeId, autoUnlock);
        // The end of loading is not enough, because the blocker can stay up while slices are still
        // arriving. All three conditions must hold in the same poll.
        return run->WaitUntil([&] { return !rig->Manager().IsLoading() && rig->Screen() && !rig->Blocked(); });
    }
    void SaveProgress(int toonId, int episodeId, int position)
    {
        // The position is the index of a slice within the episode. It is written straight to the
        // back end, so the reader only learns of it when it opens the episode.
        backEnd.PostJson("/api/v2/toons/" + std::to_string(toonId) + "/episodes/" + std::to_string(episodeId) +
                             "/progress?current_position=" + std::to_string(position),
                         *run->Auth().Token());
    }

    // This and the helpers built on it dereference the screen, so they may be used only while a
    // reader is open.
    Platform::RecyclingScroller& List() const { return *rig->Screen()->Scroller(); }
    // A reference to the controller's own rows, not a copy. Tests that compare row counts around
    // an append store the size first.
    const std::vector<Reader::ReadPageViewModel>& Rows() const
    {
        return rig->Screen()->ViewModelProviderController()->ViewModels();
    }
    // The slice cells the list shows.
    std::vector<ReadPageSlice*> VisibleSlices() const
    {
        // These are the list's active cells, so slices prepared outside the viewport are included
        // when the list looks ahead.
        std::vector<ReadPageSlice*> slices;
        for (auto* cell : List().ActiveCellViews())
            if (auto* slice = dynamic_cast<ReadPageSlice*>(cell))
                slices.push_back(slice);
        return slices;
    }
    bool AnySliceLoading() const
    {
        // Only the two unfinished states count. A slice that ended in failure is finished as well,
        // just as it should not hold the blocker.
        for (ReadPageSlice* slice : VisibleSlices())
            if (slice->LoadingState() == ReadPageSlice::State::Loading ||
                slice->LoadingState() == ReadPageSlice::State::NotLoaded)
                return true;
        return false;
    }
    static std::string Query(const json& request, const std::string& name)
    {
        // Walks through the pairs between the ampersands. For "include=media&x=1" and the name x,
        // the first pair ends at 13, the second starts at 14 and gives "1". A name without an
        // equals sign gives an empty string, and a missing name gives a marker text, so the two
        // can be told apart. Values are returned as logged, without decoding.
        const std::string query = request["query"].get<std::string>();
        std::size_t start = 0;
        while (start < query.size()) {
            const std::size_t end = std::min(query.find('&', start), query.size());
            const std::string pair = query.substr(start, end - start);
            const std::size_t equals = pair.find('=');
            if (pair.substr(0, equals) == name)
                return equals == std::string::npos ? "" : pair.substr(equals + 1);
            start = end + 1;
        }
        return "<absent>";
    }

    // The order matters: screenOpen is built on events, and the rig uses both. Members are
    // destroyed from the last to the first, so the rig goes before them.
    EventLog events;
    Analytics::ContentScreenOpenAnalytics screenOpen{events};
    std::unique_ptr<Reader::Testing::ReaderRig> rig;
};

TEST_F(ReaderScreenTest, AComicOpensBehindTheBlockerUntilEveryVisibleSliceHasFinished)
{
    const auto toon = FirstTitle("comic");
    ASSERT_NE(toon, nullptr);
    ASSERT_FALSE(toon->storyGroupId.empty());
    // Leaves out the requests made for signing in and finding the title, so that the exact counts
    // below cover this open alone.
    backEnd.ClearRequests();
    rig->Manager().OpenOrUpdateAsync(toon->id, EpisodeId(*toon, 0), false);

    // The wait ends at the first poll that finds the blocker gone, and that same poll looks for
    // unfinished slices. A check made only after the wait could miss an early release.
    bool releasedEarly = false;
    ASSERT_TRUE(run->WaitUntil([&] {
        if (rig->Screen() && !rig->Manager().IsLoading() && !rig->Blocked() && AnySliceLoading())
            releasedEarly = true;
        return rig->Screen() && !rig->Manager().IsLoading() && !rig->Blocked();
    }));
    EXPECT_FALSE(releasedEarly);
    ASSERT_FALSE(VisibleSlices().empty()) << Rows().size() << " rows, " << List().ActiveCellViews().size()
                                          << " cells, viewport " << List().ScrollRectSize();
    EXPECT_FALSE(AnySliceLoading());
    EXPECT_TRUE(rig->PopupBodies().empty());

    const json title = backEnd.RequestsTo("GET", "/api/v2/toons/toons/" + std::to_string(toon->id));
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(Query(title[0], "include"), "media,episodes,nextToon,nextToon.media");
    // The title's story group is asked once for its other kinds of content, so the filter leaves
    // out comics. This is why the group id has to be non-empty above.
    const json story = backEnd.RequestsTo("GET", "/api/v2/stories/" + toon->storyGroupId + "/toons");
    ASSERT_EQ(story.size(), 1u) << backEnd.Requests().dump();
    EXPECT_EQ(Query(story[0], "filter[type]"), "novel,show,audio");
    EXPECT_EQ(Query(story[0], "include"), "media");
    EXPECT_EQ(rig->attribution.started, std::vector<int>{EpisodeId(*toon, 0)});

    // Slices are drawn at the screen's width with their own aspect ratio.
    auto& content = *rig->Manager().RequestController();
    for (ReadPageSlice* slice : VisibleSlices()) {
        const auto& row = Rows()[static_cast<std::size_t>(slice->DataIndex())];
        // The content size comes from the request controller, keyed by the row's episode and
        // index. On the 400 wide screen a slice of 800 x 1200 must be 1200 * 400 / 800 = 600 high.
        const auto size = content.GetItemSize(row.EpisodeId(), row.ContentIndex());
        EXPECT_FLOAT_EQ(slice->GetNode().Transform().GetRect().height, size.y * 400.0f / size.x);
    }
}

TEST_F(ReaderScreenTest, TheReaderOpensAtTheSavedPosition)
{
    const auto comic = FirstTitle("comic");
    ASSERT_NE(comic, nullptr);
    struct Case {
        int savedSlice;
    };
    for (const Case c : {Case{0}, Case{2}}) {
        SCOPED_TRACE(c.savedSlice);
        // Each case uses an episode of its own, so the progress saved for one cannot affect the
        // other. The second case also opens while the reader of the first is still there.
        const int episodeId = EpisodeId(*comic, c.savedSlice == 0 ? 1 : 2);
        SaveProgress(comic->id, episodeId, c.savedSlice);
        ASSERT_TRUE(OpenAndSettle(comic->id, episodeId));
        const auto& rows = *rig->Screen()->ViewModelProviderController();
        if (c.savedSlice == 0) {
            EXPECT_FLOAT_EQ(List().ScrollPosition(), 0.0f);
        } else {
            // The saved position counts slices within one episode, while the list counts all its
            // rows, so it is translated first. A negative index means there is no such row. For a
            // viewport 800 high, the expected position lies 8 beyond the start of the slice's row.
            const int index = rows.GetDataIndex(episodeId, c.savedSlice);
            ASSERT_GE(index, 0);
            // The saved slice's top lies a hundredth of the viewport above the screen's top.
            EXPECT_NEAR(List().ScrollPosition(),
                        List().GetScrollPositionForDataIndex(index) + 0.01f * List().ScrollRectSize(), 0.01f);
        }
    }
}

TEST_F(ReaderScreenTest, ANovelReleasesTheBlockerOnceItsRowsAreBuilt)
{
    const auto novel = FirstTitle("novel");
    ASSERT_NE(novel, nullptr);
    rig->Manager().OpenOrUpdateAsync(novel->id, EpisodeId(*novel, 0), false);
    // Stops as soon as loading ends, without asking about the blocker, so that its release can be
    // looked at separately.
    ASSERT_TRUE(run->WaitUntil([&] { return rig->Screen() && !rig->Manager().IsLoading(); }));
    // Nothing to wait for: the blocker goes in the frames that build the rows.
    rig->loop.RunFrames(2);
    EXPECT_FALSE(Rows().empty());
    ASSERT_TRUE(run->WaitUntil([&] { return !rig->Blocked(); }));
    // A novel reports a screen id of its own, where a comic reports "toon_read_page".
    EXPECT_EQ(rig->Screen()->AnalyticScreenId(), "novel_read");
}

TEST_F(ReaderScreenTest, ScreenOpenIsSentWhenLoadingEndsAndOnEveryRegainedFocus)
{
    const auto comic = FirstTitle("comic");
    ASSERT_NE(comic, nullptr);
    rig->Manager().OpenOrUpdateAsync(comic->id, EpisodeId(*comic, 0), false);
    // Waits until loading is really under way, so that the empty log checked next proves the event
    // is held back and not that nothing has started.
    ASSERT_TRUE(run->WaitUntil([&] { return rig->Manager().IsLoading(); }));
    EXPECT_TRUE(events.Named("screen_open").empty());
    ASSERT_TRUE(run->WaitUntil([&] { return rig->Screen() && !rig->Manager().IsLoading() && !rig->Blocked(); }));
    const auto sent = events.Named("screen_open");
    ASSERT_FALSE(sent.empty());
    const auto& first = sent.front().parameters;
    EXPECT_EQ(first.at("screen_id"), "toon_read_page");
    EXPECT_EQ(first.at("content_id"), std::to_string(comic->id));
    EXPECT_EQ(first.at("content_type"), "toon");
    EXPECT_EQ(first.at("episode_id"), std::to_string(EpisodeId(*comic, 0)));
    // The version is compared with what the request controller holds for this episode, so the test
    // does not depend on a fixed number in the catalogue.
    EXPECT_EQ(first.at("content_version"),
              std::to_string(rig->Manager().RequestController()->GetContentVersion(EpisodeId(*comic, 0))));
    EXPECT_TRUE(first.count("content_access_type"));

    // The popup takes the focus from the reader and closing it gives the focus back. Comparing
    // with the count from before shows that the regained focus sent a further event.
    const std::size_t before = events.Named("screen_open").size();
    rig->popups.ShowNoConnectionPopup();
    rig->loop.RunFrames(2);
    rig->screens.CloseTopPopups();
    ASSERT_TRUE(run->WaitUntil([&] { return rig->Screen()->HasFocus(); }));
    const auto after = events.Named("screen_open");
    ASSERT_GT(after.size(), before);
    EXPECT_EQ(after.back().parameters.at("screen_id"), "toon_read_page");
}

TEST_F(ReaderScreenTest, AFailedReloadClosesTheOpenReaderWithTheNoConnectionPopup)
{
    const auto comic = FirstTitle("comic");
    ASSERT_NE(comic, nullptr);
    ASSERT_TRUE(OpenAndSettle(comic->id, EpisodeId(*comic, 0)));
    // Added only after the first open has settled, since it makes each later title request fail.
    // The second open therefore fails while a reader is already on screen.
    backEnd.AddFault({{"path", "/api/v2/toons/toons/*"}, {"method", "GET"}, {"status", 500}});
    rig->Manager().OpenOrUpdateAsync(comic->id, EpisodeId(*comic, 1), false);
    ASSERT_TRUE(run->WaitUntil([&] { return !rig->PopupBodies().empty(); }));
    // The failure must leave nothing half open: no screen, no loading flag and no title data, just
    // one popup. The blocker may take some more frames, so it is waited for.
    EXPECT_EQ(rig->Screen(), nullptr);
    EXPECT_FALSE(rig->Manager().IsLoading());
    EXPECT_EQ(rig->PopupBodies(), std::vector<std::string>{"no_connection_popup"});
    EXPECT_EQ(rig->Manager().GetToonResourceWrapper(), nullptr);
    ASSERT_TRUE(run->WaitUntil([&] { return !rig->Blocked(); }));
}

TEST_F(ReaderScreenTest, ALanguageChangeReloadsTheEpisodeOnlyWhenItIsInThatLanguage)
{
    const auto comic = FirstTitle("comic");
    ASSERT_NE(comic, nullptr);
    ASSERT_TRUE(OpenAndSettle(comic->id, EpisodeId(*comic, 0)));
    const std::string titlePath = "/api/v2/toons/toons/" + std::to_string(comic->id);
    struct Case {
        const char* language;
        std::size_t reloads;
    };
    // The reader shows an English episode, so a change to "ru" must leave it alone and a change to
    // "en" must fetch the title once. Either way the same episode stays open.
    for (const Case c : {Case{"ru", 0}, Case{"en", 1}}) {
        SCOPED_TRACE(c.language);
        backEnd.ClearRequests();
        run->Get<Localization::LocalizationManager>().OnLanguageChanged().Invoke(c.language);
        // One frame passes before the wait. Without it the wait could succeed at once on the
        // settled state from before the change.
        run->loop.RunFrames(1);
        ASSERT_TRUE(run->WaitUntil([&] { return !rig->Manager().IsLoading() && !rig->Blocked(); }));
        Barrier();
        EXPECT_EQ(backEnd.RequestsTo("GET", titlePath).size(), c.reloads);
        ASSERT_NE(rig->Screen(), nullptr);
        EXPECT_EQ(rig->Manager().GetToonResourceWrapper()->CurrentEpisodeId(), EpisodeId(*comic, 0));
    }
}

TEST_F(ReaderScreenTest, AnAppendKeepsTheRowsOnScreenInPlaceWithTheirPicturesAndTheScrollVelocity)
{
    const auto comic = FirstTitle("comic", 4);
    ASSERT_NE(comic, nullptr);
    // Appending is tested with auto-unlock switched on for this title and with the last argument
    // of the open call set to true.
    rig->autoUnlock.enabled.insert(comic->id);
    struct Case {
        const char* name;
        std::size_t openedIndex, appendedIndex;
    };
    // With four episodes, index 1 is opened and 2 added after it, then 2 is opened and 1 added
    // before it. The second case is the harder one, as the new rows push the existing ones down
    // the list.
    for (const Case c : {Case{"next", 1, 2}, Case{"previous", 2, 1}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenAndSettle(comic->id, EpisodeId(*comic, c.openedIndex)));
        // Moves away from the top, so that there are rows whose place must be held, and then waits
        // for their pictures.
        List().SetScrollPosition(700.0f);
        rig->loop.RunFrames(1);
        ASSERT_TRUE(run->WaitUntil([&] { return !AnySliceLoading(); }));
        ASSERT_TRUE(rig->PopupBodies().empty());
        ASSERT_NE(rig->Appender(), nullptr);

        // Taken in the frame of the refresh, as the list is flung.
        std::unordered_map<Reader::ReadPageViewModelId, float> onScreen;
        std::vector<std::string> urls;
        const Platform::Vector2 velocity{0.0f, 900.0f};
        // Runs just before the rows are refreshed and records what is on screen at that moment. It
        // refers to locals of this loop pass, so it must not be called after the pass has ended.
        rig->Appender()->beforeRefresh = [&] {
            for (ReadPageSlice* slice : VisibleSlices()) {
                const auto& row = Rows()[static_cast<std::size_t>(slice->DataIndex())];
                // Keyed by the row's id and not by its index, because rows added in front change
                // the indexes of those already there.
                onScreen[row.Id()] = slice->GetNode().Transform().GetWorldRect().y;
                urls.push_back(
                    *rig->Manager().RequestController()->GetItemContent(row.EpisodeId(), row.ContentIndex()));
            }
            List().SetVelocity(velocity);
        };
        bool checked = false;
        // Called once the list has its new rows. It finds the remembered rows by id and expects
        // each within half a unit of its old height on screen, still with its picture and with the
        // list still moving at the same speed.
        Platform::Subscription refreshed = rig->Screen()->OnScrollerDataUpdated().Subscribe([&] {
            checked = true;
            EXPECT_EQ(List().Velocity().y, velocity.y);
            int kept = 0;
            for (ReadPageSlice* slice : VisibleSlices()) {
                const auto& row = Rows()[static_cast<std::size_t>(slice->DataIndex())];
                if (auto it = onScreen.find(row.Id()); it != onScreen.end()) {
                    ++kept;
                    EXPECT_NEAR(slice->GetNode().Transform().GetWorldRect().y, it->second, 0.5f);
                    // The picture came over with the row, no download needed.
                    EXPECT_EQ(slice->LoadingState(), ReadPageSlice::State::Success);
                }
            }
            // Without this count the test would also pass if some or all of the remembered rows
            // had vanished.
            EXPECT_EQ(kept, static_cast<int>(onScreen.size()));
        });
        // From here on a request for one of the remembered slices would mean that its picture was
        // downloaded again.
        backEnd.ClearRequests();
        const std::size_t rowsBefore = Rows().size();

        rig->Manager().OpenOrUpdateAsync(comic->id, EpisodeId(*comic, c.appendedIndex), true);
        // Checked straight after the call: an append runs behind the open reader, without the
        // loading state and the blocker that a full open shows.
        EXPECT_FALSE(rig->Manager().IsLoading());
        EXPECT_FALSE(rig->Blocked());
        ASSERT_TRUE(run->WaitUntil([&] { return checked; }));
        EXPECT_GT(Rows().size(), rowsBefore);
        ASSERT_FALSE(urls.empty());
        Barrier();
        for (const std::string& url : urls) {
            // Cuts the address down to the part the request log knows, from "/content/" on.
            const std::string path = url.substr(url.find("/content/"));
            EXPECT_TRUE(backEnd.RequestsTo("GET", path).empty()) << path;
        }
        EXPECT_TRUE(backEnd.RequestsTo("GET", "/api/v2/toons/toons/" + std::to_string(comic->id)).empty());
        // Ends the subscription before the screen closes, because its handler refers to locals of
        // this pass. Closing the screen makes the next case start with a reader of its own.
        refreshed.Reset();
        rig->Screen()->CloseScreen(true);
        rig->loop.RunFrames(2);
    }
}

TEST_F(ReaderScreenTest, AnAppendDuringADragWaitsForTheFingerToLift)
{
    const auto comic = FirstTitle("comic", 3);
    ASSERT_NE(comic, nullptr);
    rig->autoUnlock.enabled.insert(comic->id);
    ASSERT_TRUE(OpenAndSettle(comic->id, EpisodeId(*comic, 0)));
    auto* scrollRect = List().GetNode().GetComponent<UI::CustomScrollRect>();
    ASSERT_NE(scrollRect, nullptr);
    Platform::PointerEventData drag;
    // The drag is started by calling the handler directly, so the list believes a finger is down
    // until the matching end call.
    scrollRect->OnBeginDrag(drag);
    const std::size_t rowsBefore = Rows().size();
    rig->Manager().OpenOrUpdateAsync(comic->id, EpisodeId(*comic, 1), true);
    // Waits until the episode's data is there. The unchanged row count after two more frames then
    // shows that the rows are held back by the drag and not by a slow download.
    ASSERT_TRUE(
        run->WaitUntil([&] { return rig->Manager().GetToonResourceWrapper()->IsEpisodeLoaded(EpisodeId(*comic, 1)); }));
    rig->loop.RunFrames(2);
    EXPECT_EQ(Rows().size(), rowsBefore);
    // No frame runs before the next check, so the waiting rows must be added within this call.
    scrollRect->OnEndDrag(drag);
    EXPECT_GT(Rows().size(), rowsBefore);
}

TEST_F(ReaderScreenTest, AResizeReloadsAtTheSameNormalizedPositionWithoutRebuildingRows)
{
    const auto comic = FirstTitle("comic");
    ASSERT_NE(comic, nullptr);
    ASSERT_TRUE(OpenAndSettle(comic->id, EpisodeId(*comic, 0)));
    // Any place well away from both ends will do; at the very top a lost position would go
    // unnoticed.
    List().SetScrollPosition(List().ScrollSize() * 0.4f);
    rig->loop.RunFrames(1);
    const float position = List().NormalizedScrollPosition();
    int rebuilds = 0;
    // Subscribed after the open has settled, so the rows built by the open are not counted.
    Platform::Subscription counting = rig->Screen()->OnScrollerDataUpdated().Subscribe([&] { ++rebuilds; });
    Platform::Screen::SetSize(600, 800);
    rig->loop.RunFrames(3);
    EXPECT_EQ(rebuilds, 0);
    EXPECT_NEAR(List().NormalizedScrollPosition(), position, 0.01f);
    // Slices now fill the wider screen.
    for (ReadPageSlice* slice : VisibleSlices())
        EXPECT_FLOAT_EQ(slice->GetNode().Transform().GetRect().width, 600.0f);
}

TEST_F(ReaderScreenTest, ASliceWhoseAddressTellsNoSizeIsSquareUntilItsPictureGivesItsRealHeight)
{
    FirstSliceWithoutSize client(run->Client());
    // The rig from SetUp is taken down before its replacement is built on the wrapping client, so
    // the two never share the loop.
    rig.reset();
    rig = std::make_unique<Reader::Testing::ReaderRig>(run->loop, client, run->Get<Localization::LocalizationManager>(),
                                                       run->Get<StorageSystem::AccountSpecificStorage>(),
                                                       run->Profile(), run->Profile(), events,
                                                       run->Get<UI::ContentLoaderPool>(), &screenOpen);
    const auto comic = FirstTitle("comic");
    ASSERT_NE(comic, nullptr);
    ASSERT_TRUE(OpenAndSettle(comic->id, EpisodeId(*comic, 0)));
    const int row = rig->Screen()->ViewModelProviderController()->GetDataIndex(EpisodeId(*comic, 0), 0);
    ASSERT_GE(row, 0);
    auto* slice = dynamic_cast<ReadPageSlice*>(List().GetCellViewAtDataIndex(row));
    ASSERT_NE(slice, nullptr);
    const std::string url = slice->Url();
    // Makes sure the changed address reached the cell; otherwise the test would go on with a slice
    // whose size is known.
    ASSERT_NE(url.find("?v=_1.webp"), std::string::npos);
    const Platform::Vector2 unknown = Reader::GetStripWithSlicesRequestController::ParseSliceSize(url);
    EXPECT_FALSE(unknown.x > 0 && unknown.y > 0) << "the address tells no size";
    // Without the added query the name tells its size again, which gives the expected height. The
    // sides must differ, or a slice left square would pass too.
    const Platform::Vector2 real =
        Reader::GetStripWithSlicesRequestController::ParseSliceSize(url.substr(0, url.find('?')));
    ASSERT_TRUE(real.x > 0 && real.y > 0 && real.x != real.y);

    ASSERT_TRUE(run->WaitUntil([&] { return slice->LoadingState() == ReadPageSlice::State::Success; }));
    rig->loop.RunFrames(2);
    // The cell is fetched anew, because the list may use another view for the row after its height
    // has changed.
    auto* shown = List().GetCellViewAtDataIndex(row);
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(shown->GetNode().Transform().GetRect().height, real.y * 400.0f / real.x, 0.5f);
    // The distance between the starts of two rows is the height the list reckons with. A picture
    // of 800 x 1000 must give 1000 * 400 / 800 = 500 both here and in the cell itself.
    EXPECT_NEAR(List().GetScrollPositionForDataIndex(row + 1) - List().GetScrollPositionForDataIndex(row),
                real.y * 400.0f / real.x, 0.5f)
        << "the rows below moved down with it";
    // One entry only: an unknown size is logged once for the slice and not again on each layout.
    EXPECT_EQ(log.EntriesWith("Slice size is unknown").size(), 1u);
}

// The phone's 1080 x 1920 canvas in a window of half that size: a notch is counted in canvas
// units, so it reads the same at any window size.
TEST_F(ReaderScreenTest, AWheelNotchScrollsTheReaderAboutThreeLinesAndATouchPadHalfNotchHalfAsFar)
{
    rig.reset();
    rig = std::make_unique<Reader::Testing::ReaderRig>(
        run->loop, run->Client(), run->Get<Localization::LocalizationManager>(),
        run->Get<StorageSystem::AccountSpecificStorage>(), run->Profile(), run->Profile(), events,
        run->Get<UI::ContentLoaderPool>(), &screenOpen, 540, 960, nullptr, Reader::Testing::ReaderRig::Units::Phone);
    // The app's own main screen lies under the rig's reader and has lists of its own that take
    // wheels: it steps aside.
    run->Get<UILayers>().Screens().SetActive(false);
    const auto comic = FirstTitle("comic");
    ASSERT_NE(comic, nullptr);
    ASSERT_TRUE(OpenAndSettle(comic->id, EpisodeId(*comic, 0)));
    auto* scrollRect = List().GetNode().GetComponent<UI::CustomScrollRect>();
    ASSERT_NE(scrollRect, nullptr);
    // The native-feel sensitivity stays a factor on the notch.
    const float notch = Platform::ScrollRect::WheelStepUnits * scrollRect->ScrollSensitivity();
    // The list must be long enough for the single steps below, or the end of the content would cut
    // them short.
    ASSERT_GT(List().ScrollSize(), 4 * notch);
    // A negative delta scrolls towards the end. The steps build on one another: one notch down,
    // half a notch down and one notch back up leave the list half a notch from where it began, so
    // the upward step never meets the top.
    const struct {
        Platform::Vector2 delta;
        float moved;
    } cases[] = {{{0, -1}, notch}, {{0, -0.5f}, notch / 2}, {{0, 1}, -notch}};
    for (const auto& c : cases) {
        const float before = List().ScrollPosition();
        // The pointer is in the middle of the 540 x 960 window, over the list.
        rig->input.Wheel({270, 480}, c.delta, 1);
        rig->loop.RunFrames(1);
        EXPECT_NEAR(List().ScrollPosition() - before, c.moved, 0.5f) << c.delta.y;
    }
    // Fifteen notches go a long way, not a few pixels.
    const float before = List().ScrollPosition();
    rig->input.Wheel({270, 480}, {0, -1}, 15);
    // The list stops at its end, so the expected distance is the smaller of the two. If 15 notches
    // made 1500 and only 900 were left, it would be 900.
    EXPECT_NEAR(List().ScrollPosition() - before, std::min(15 * notch, List().ScrollSize() - before), 1.0f);
}

TEST_F(ReaderScreenTest, ASafetyTimeOutReleasesTheBlockerWhenSlicesNeverArrive)
{
    const auto comic = FirstTitle("comic");
    ASSERT_NE(comic, nullptr);
    // Only the slices are held: the covers on the screens below go on loading.
    backEnd.AddFault({{"path", "/content/images/slice*"}, {"method", "GET"}, {"delay_ms", 60000}});
    rig->Manager().OpenOrUpdateAsync(comic->id, EpisodeId(*comic, 0), false);
    // Loading has ended here while slices are still outstanding, so only they can be holding the
    // blocker. The five frames after this show that it really stays.
    ASSERT_TRUE(run->WaitUntil([&] { return rig->Screen() && !rig->Manager().IsLoading() && AnySliceLoading(); }));
    run->loop.RunFrames(5);
    EXPECT_TRUE(rig->Blocked());
    // Moves the loop's time on by the manager's own limit, so the test follows along if that
    // constant changes.
    run->loop.Advance(Reader::ReadPageScreenManager::BlockerSafetyTimeoutMs);
    ASSERT_TRUE(run->WaitUntil([&] { return !rig->Blocked(); }));
    // The time-out lifts the blocker only; the reader stays open with its slices still missing.
    EXPECT_NE(rig->Screen(), nullptr);
    backEnd.ClearFaults();
}

} // namespace
} // namespace Orvane::E2e
