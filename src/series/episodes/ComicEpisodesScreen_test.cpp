/*
 * Drives the all-episodes screens and bottom drawers on a test screen stack, with fakes for the
 * server, the reader, storage and analytics. A typical test sets access and progress on the rig,
 * opens a screen, which sends its episodes request, and then feeds it a JSON page through Answer.
 * The page is parsed on a worker, so cards and scroll position are looked at only after Answer
 * returns. Clicks and events are invoked by hand, and frames are run before a test asks whether a
 * screen has left the stack.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Canvas.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/Text.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/AccountSpecificStorageExtensions.h"
#include "src/core/storage/EpisodesReadingSaveData.h"
#include "src/engagement/IContentScreenOpenAnalytics.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/ReadingProgressEventDispatcher.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/screens/PopupScreen.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/series/IAllEpisodesAudioBottomDrawerScreen.h"
#include "src/series/IAllEpisodesReaderDrawerScreen.h"
#include "src/series/IComicEpisodesScreen.h"
#include "src/series/SeriesFixture_testsupport.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/cards/ItemCardEpisodeBase.h"
#include "src/series/episodes/AllEpisodesBottomDrawerScreen.h"
#include "src/series/episodes/ComicEpisodesScreens.h"
#include "src/series/episodes/ComicEpisodesTemplates.h"
#include "src/ui/ContentLoaderPool.h"

namespace Orvane::Series::AllEpisodesTests {
namespace {

constexpr int ToonId = 7;

// Plays the reader. A test sets `shown` to say which episode is on the page, and reads `opened` to
// see which episodes were requested and in what order. Opening an episode does not change `shown`.
class EpisodesReader final : public Reader::IReadPageScreenManager {
public:
    void OpenOrUpdateAsync(int toonId, int episodeId, bool) override { opened.emplace_back(toonId, episodeId); }
    bool IsReadPageAlreadyOpened(int toonId, int episodeId) const override
    {
        // `shown` is tested before it is dereferenced, so with no episode set the answer is false
        // for any id.
        return shown && toonId == ToonId && episodeId == *shown;
    }
    bool IsCurrentEpisode(int toonId, int episodeId) const override
    {
        return IsReadPageAlreadyOpened(toonId, episodeId);
    }
    Platform::Event<>* ScreenOpenedEvent() override { return &screenOpened; }

    std::optional<int> shown;
    std::vector<std::pair<int, int>> opened;
    Platform::Event<> screenOpened;
};

// Keeps one line per title-level open event, such as "toon_all_episodes_page 7". The overload for
// a single episode records nothing, so only screen opens can show up in `sent`.
class ScreenOpens final : public Analytics::IContentScreenOpenAnalytics {
public:
    void SendScreenOpenAnalytics(std::string_view, const Protocol::EpisodeResource&, const Protocol::EpisodeAccessData&,
                                 int) override
    {
    }
    void SendScreenOpenAnalytics(std::string_view screenId, const Protocol::ToonResource& toon) override
    {
        sent.push_back(std::string(screenId) + " " + std::to_string(toon.id));
    }
    std::vector<std::string> sent;
};

// Has to be a screen for the stack to open and close it, and the commerce interface for the code
// under test to initialize it. Init reads the id at once, so the episode must not be null.
class UnlockPopup final : public PopupScreen, public Commerce::IUnlockStripPopup {
public:
    void Init(std::shared_ptr<Protocol::EpisodeResource> episode, std::shared_ptr<Protocol::ToonAccessData>, bool,
              std::optional<std::string>) override
    {
        initialized.push_back(episode->id);
    }
    std::vector<int> initialized;
};

// Episodes with the numbers given (ids 100 + number), in English unless listed in `spanish`.
std::string EpisodesPage(const std::vector<int>& numbers, const std::vector<int>& spanish = {})
{
    // The comma goes before an entry only once `data` holds something, so the array has no leading
    // or trailing comma. For {1, 2} the entries have ids 101 and 102.
    std::string data;
    for (int number : numbers) {
        const bool es = std::find(spanish.begin(), spanish.end(), number) != spanish.end();
        data += (data.empty() ? "" : ",") + std::string(R"({"id":)") + std::to_string(100 + number) + R"(,"number":)" +
                std::to_string(number) + R"(,"title":"Episode )" + std::to_string(number) + R"(","locales":[")" +
                (es ? "es" : "en") + R"("],"toon":{"id":7,"type":"comic"}})";
    }
    // An empty page still counts as page 1 of 1, but has null bounds and a total of 0.
    if (numbers.empty())
        return R"({"data":[],"links":{},"meta":{"current_page":1,"from":null,"to":null,"per_page":100,"total":0,)"
               R"("last_page":1}})";
    // The whole list is sent as the one and only page, so its size serves as both the last
    // position and the total. A list of more than 100 numbers would contradict the per_page value.
    const std::string n = std::to_string(numbers.size());
    return R"({"data":[)" + data + R"(],"links":{},"meta":{"current_page":1,"from":1,"to":)" + n +
           R"(,"per_page":100,"total":)" + n + R"(,"last_page":1}})";
}

// Both ends are included: Range(1, 4) gives 1, 2, 3, 4. If `from` is above `to`, the result is
// empty.
std::vector<int> Range(int from, int to)
{
    std::vector<int> numbers;
    for (int n = from; n <= to; ++n)
        numbers.push_back(n);
    return numbers;
}

// The stack with the all-episodes templates and every service they take; the list is drawn
// in pixels on a screen wide enough for two cards a row.
class EpisodesRig {
public:
    // The binding callback captures `this` and hands out references to members, which works
    // because they are declared, and so constructed, before `t`.
    EpisodesRig()
        : t([this](Platform::Container& c) {
              c.Bind<ITimeManager>().FromInstance(clock);
              c.Bind<Localization::ILocalizationManager>().FromInstance(texts);
              c.Bind<Commerce::IToonsAccessManager>().FromInstance(access);
              c.Bind<UI::ContentLoaderPool>().FromInstance(pool);
              c.Bind<Protocol::IGameClient>().FromInstance(client);
              c.Bind<Reader::IReadPageScreenManager>().FromInstance(reader);
              c.Bind<Reader::ReadingProgressEventDispatcher>().FromInstance(live);
              c.Bind<Reader::ToonReadingProgressService>().FromInstance(progress);
              c.Bind<StorageSystem::AccountSpecificStorage>().FromInstance(storage);
              c.Bind<Analytics::IContentScreenOpenAnalytics>().FromInstance(opens);
          })
    {
        t.layers.Screens().Parent()->AddComponent<Platform::Canvas>();
        // The card templates go into the shared registry alone, while the screens, drawers and row
        // template go into both that one and the stack's own.
        CardTemplates::Register(Platform::TemplateRegistry::Shared());
        ComicEpisodesTemplates::Register(Platform::TemplateRegistry::Shared());
        ComicEpisodesTemplates::Register(t.templates);
        t.templates.Register("Popups/UnlockStripPopup", [](Platform::Node& root) {
            root.AddComponent<UnlockPopup>();
            root.AddComponent<Platform::CanvasGroup>();
        });
        // Each test thus starts with another screen already in the stack, beneath the one it
        // opens.
        t.Open<Orvane::Testing::ShopScreen>("below");
    }

    // Opens the screen by its type and sets it up for title 7. Setup receives progress and access
    // as they are at this moment, so a test that needs them must fill `initialProgress` and call
    // Access beforehand.
    template <class T>
    T& Open(const std::string& type = "comic", BaseScreen* parent = nullptr)
    {
        auto& screen = t.Open<T>(type);
        screen.Setup(Testing::SeriesFixture::Toon(ToonId, type), initialProgress, access.records[ToonId], parent);
        return screen;
    }
    // Answers the screen's episodes call and waits until the page, parsed on a worker, is in or
    // has failed; then lets the list fill.
    void Answer(const ComicEpisodesScreenBase& screen, const std::string& page)
    {
        // A page that cannot be parsed shows up only as a logged error, so failures are counted by
        // the tag in the log line.
        const auto failures = [this] {
            return std::count_if(t.errors.begin(), t.errors.end(), [](const std::string& line) {
                return line.find("[MultipageRequest]") != std::string::npos;
            });
        };
        // Taken before the answer is sent, so that errors logged by an earlier screen in the same
        // test do not end this wait.
        const auto failed = failures();
        // Answers the first call that is still pending and then stops. Calls already completed are
        // passed over, which lets a test open a second screen and answer that one in turn.
        for (std::size_t i = 0; i < client.calls.size(); ++i)
            if (client.calls[i].url.find("/v2/toons/7/episodes") != std::string::npos &&
                !client.calls[i].source.GetTask().IsCompleted()) {
                client.Answer(i, 200, page);
                break;
            }
        // The wait ends when the screen has dropped its request, when the pages are in, or when a
        // new failure is logged. Running into the limit fails the test but does not stop it, so
        // later checks still run.
        EXPECT_TRUE(t.loop.RunUntil(
            [&] {
                return !screen.MultipageRequest() || screen.MultipageRequest()->IsEverythingLoaded() ||
                       failures() > failed;
            },
            20000));
        t.loop.RunFrames(3);
    }
    // Keeps the order in which the calls were made and includes those already answered, so an
    // index counts requests since the rig was created.
    std::vector<std::string> EpisodeUrls() const
    {
        std::vector<std::string> urls;
        for (const auto& call : client.calls)
            if (call.url.find("/episodes") != std::string::npos)
                urls.push_back(call.url);
        return urls;
    }
    // Cards are recycled, so an inactive card is skipped even if it still holds an episode with
    // this number. The result is null when no active card shows the number, and callers check for
    // that before using it.
    static ItemCardEpisodeBase* CardOf(const ComicEpisodesScreenBase& screen, int number)
    {
        for (ItemCardEpisodeBase* card : screen.Cards())
            if (card->GetNode().ActiveInHierarchy() && card->EpisodeResource() &&
                card->EpisodeResource()->number == number)
                return card;
        return nullptr;
    }
    // The numbers on the first row in view.
    static std::vector<int> TopRow(const ComicEpisodesScreenBase& screen)
    {
        Platform::RecyclingScroller& scroller = *screen.Scroller();
        // The top padding is added to the scroll position so that the lookup lands on a row and
        // not in the space above it.
        const int cell = scroller.GetCellIndexAtPosition(scroller.ScrollPosition() + scroller.Padding().top);
        const int perRow = screen.Controller()->GetDataViewsCountInContainer();
        std::vector<int> numbers;
        // Turns a row into list indexes. With two cards a row, row 2 covers indexes 4 and 5, which
        // are episodes 5 and 6 when the list runs from 1. A row of -1 yields nothing, and a short
        // last row is cut at the end of the list.
        for (int i = std::max(0, cell * perRow);
             i < (cell + 1) * perRow && i < static_cast<int>(screen.Episodes().size()); ++i)
            numbers.push_back(screen.Episodes()[static_cast<std::size_t>(i)].number);
        return numbers;
    }
    // Gives episodes 1 to `count` the same access, under the ids EpisodesPage uses: a count of 4
    // covers 101 to 104.
    void Access(int count, bool open)
    {
        for (int n = 1; n <= count; ++n)
            access.Entry(ToonId, 100 + n, open);
    }

    // Two cards a row: the screen is sized before the stack's layers measure it.
    struct WideScreen {
        WideScreen() { Platform::Screen::SetSize(2200, 1920); }
        // The screen size is global. As the first member, this one is destroyed last, so the size
        // is reset after the stack is gone and does not leak into the next test.
        ~WideScreen() { Platform::Screen::Reset(); }
    } wide;
    // Bound into the stack's container: made before it.
    Testing::ManualClock clock;
    Testing::KeyTexts texts;
    // From here on the order of members matters, since several take earlier ones in their
    // constructors: `access` needs `clock`, `http` needs `httpLoop`, `storage` needs `profile` and
    // `memory`, and `progress` needs `client` and `profile`.
    Testing::CardAccess access{clock};
    Platform::Loop httpLoop{Platform::ClockMode::Manual};
    Platform::HttpClient http{httpLoop};
    UI::ContentLoaderPool pool{&http};
    Orvane::Testing::FakeGameClient client;
    EpisodesReader reader;
    Reader::Testing::FakeUserProfile profile;
    Reader::Testing::MemoryStorage memory;
    StorageSystem::AccountSpecificStorage storage{profile, memory};
    Reader::ReadingProgressEventDispatcher live{profile};
    Reader::ToonReadingProgressService progress{client, profile};
    ScreenOpens opens;
    // Declared after the services it binds and therefore destroyed before them, so screens still
    // open at the end of a test can use those services while they are torn down.
    Orvane::Testing::ScreenStackFixture t;
    std::vector<Protocol::EpisodeProgressData> initialProgress;
};

// Creates the screens by type name and never sets them up, so creating and closing one must work
// without a title.
TEST(ComicEpisodesScreenTest, EveryClassHasItsScreenIdAndStandsBehindTheReadersInterfaces)
{
    EpisodesRig rig;
    struct Case {
        std::string_view type;
        std::string id;
        bool drawer;
    };
    const Case cases[] = {
        {"ComicEpisodesScreen", "toon_all_episodes_page", false},
        {"ComicEpisodesNovelScreen", "novel_all_episodes_page", false},
        {"ComicEpisodesShowsScreen", "shows_all_episodes_page", false},
        {"ComicEpisodesAudioScreen", "audio_all_episodes_page", false},
        {"AllEpisodesBottomDrawerScreen", "toon_all_episodes_bottom_drawer", true},
        {"AllEpisodesNovelsBottomDrawerScreen", "novel_all_episodes_bottom_drawer", true},
        {"AllEpisodesShowsBottomDrawerScreen", "show_all_episodes_bottom_drawer", true},
        {"AllEpisodesAudioBottomDrawerScreen", "audio_all_episodes_page_overlay", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type));
        BaseScreen* screen = rig.t.screens.CreateScreen(c.type);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->AnalyticsScreenId(), c.id);
        // A drawer leaves the screen below visible, so it must not report itself opaque. The same
        // flag also decides whether the two drawer interfaces are expected.
        EXPECT_EQ(screen->IsFullscreenOpaqueWhenFadedIn(), !c.drawer);
        EXPECT_NE(dynamic_cast<IComicEpisodesScreenBase*>(screen), nullptr);
        EXPECT_EQ(dynamic_cast<IAllEpisodesBottomDrawerScreen*>(screen) != nullptr, c.drawer);
        EXPECT_EQ(dynamic_cast<IAllEpisodesReaderDrawerScreen*>(screen) != nullptr, c.drawer);
        EXPECT_EQ(dynamic_cast<IAllEpisodesAudioBottomDrawerScreen*>(screen) != nullptr,
                  c.type == "AllEpisodesAudioBottomDrawerScreen");
        EXPECT_EQ(dynamic_cast<IComicEpisodesScreen*>(screen) != nullptr, c.type == "ComicEpisodesScreen");
        // Each screen is closed and given frames to leave before the next type is created.
        screen->CloseScreen(true);
        rig.t.loop.RunFrames(2);
    }
}

// Checks the request by its exact URL. The count of URLs proves that the second Setup sent
// nothing, and the audio screen's URL differs only by its trailing fields parameter.
TEST(ComicEpisodesScreenTest, SetupLoadsEveryEpisodeOnceWithMetadataOnlyForAudio)
{
    EpisodesRig rig;
    auto& comic = rig.Open<ComicEpisodesScreen>("comic");
    EXPECT_EQ(rig.opens.sent, std::vector<std::string>{"toon_all_episodes_page 7"});
    // A second Setup with another title has to be ignored completely: the title stays 7, no
    // further open event is sent and no further request is made.
    comic.Setup(Testing::SeriesFixture::Toon(8, "comic"), {}, nullptr, nullptr);
    EXPECT_EQ(comic.ToonResource()->id, ToonId);
    EXPECT_EQ(rig.opens.sent.size(), 1u);
    ASSERT_EQ(rig.EpisodeUrls().size(), 1u);
    EXPECT_EQ(rig.EpisodeUrls()[0], "/v2/toons/7/episodes?include=media,toon&page=1");
    rig.Answer(comic, EpisodesPage(Range(1, 4)));
    EXPECT_EQ(comic.Episodes().size(), 4u);

    auto& audio = rig.Open<ComicEpisodesAudioScreen>("audio");
    ASSERT_EQ(rig.EpisodeUrls().size(), 2u);
    EXPECT_EQ(rig.EpisodeUrls()[1], "/v2/toons/7/episodes?include=media,toon&page=1&fields=metadata");
    EXPECT_EQ(rig.opens.sent.back(), "audio_all_episodes_page 7");
    (void)audio;
}

// The expected top row is the one above the row holding the episode, counted by position and not
// by number. Episode 8 is at index 7, so in row 3 counting from 0; the list starts at row 2, with
// episodes 5 and 6. Episodes 1 and 2 are in row 0, which has no row above it, so the list stays at
// the top.
TEST(ComicEpisodesScreenTest, TheListStartsAtTheRowBeforeTheEpisodeToReadByItsPlaceInTheList)
{
    struct Case {
        const char* name;
        std::vector<int> numbers;
        std::vector<int> spanish;
        int toRead;
        std::vector<int> topRow;
    };
    const Case cases[] = {
        {"number 1", Range(1, 40), {}, 1, {1, 2}},
        {"number 2", Range(1, 40), {}, 2, {1, 2}},
        {"number 7", Range(1, 40), {}, 7, {5, 6}},
        {"number 8", Range(1, 40), {}, 8, {5, 6}},
        // 13 is the seventh episode listed.
        {"numbers with a gap",
         [] {
             // Three numbers plus 37 make 40 episodes. Number 13 has index 6 and so sits in row 3,
             // which puts 11 and 12 on top; going by the number itself would start the list much
             // further down.
             std::vector<int> n{1, 2, 3};
             for (int i = 10; i <= 46; ++i)
                 n.push_back(i);
             return n;
         }(),
         {},
         13,
         {11, 12}},
        // Episodes 3 and 4 are not in English: 9 is the seventh listed.
        {"episodes of another language left out", Range(1, 40), {3, 4}, 9, {7, 8}},
        {"a number not in the list", Range(1, 40), {}, 99, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so that no scroll position or request carries over.
        EpisodesRig rig;
        auto& screen = rig.Open<ComicEpisodesScreen>();
        // Set while the episodes are still on their way, so the place in the list can be worked
        // out only when the page arrives.
        screen.SetupEpisodeNumber(c.toRead);
        rig.Answer(screen, EpisodesPage(c.numbers, c.spanish));
        // The expected rows are pairs, so they mean something only if two cards really fit side by
        // side.
        ASSERT_EQ(screen.Controller()->GetDataViewsCountInContainer(), 2);
        EXPECT_EQ(EpisodesRig::TopRow(screen), c.topRow);
    }
}

// Gives episode 103 two sources of progress that disagree, to show which one the card uses, and
// makes it both the episode in the reader and the last one read.
TEST(ComicEpisodesScreenTest, TheDrawerShowsCurrentOfTotalAndTheCardsTheirProgressAndSelection)
{
    EpisodesRig rig;
    rig.Access(12, true);
    Protocol::EpisodeProgressData stored;
    stored.episodeId = 103;
    stored.maxPosition = 10;
    stored.currentPosition = 2;
    rig.initialProgress = {stored};
    rig.reader.shown = 103;
    auto shown = Testing::SeriesFixture::Episode(103, 3, Testing::SeriesFixture::Toon(ToonId, "comic"));
    // Sent before the drawer exists, so the value has to be kept until the drawer asks for it.
    rig.live.DispatchReadingProgress(shown, 4, 0.456f);
    StorageSystem::AccountSpecificStorageExtensions::SaveReadEpisodeId(rig.storage, ToonId, 103);

    auto& drawer = rig.Open<AllEpisodesBottomDrawerScreen>();
    // The counter is filled from these two numbers alone: it is checked before the page has been
    // answered.
    drawer.SetupEpisodeNumber(3, 12);
    EXPECT_EQ(drawer.EpisodesCountText()->GetText(), "3/12");
    EXPECT_EQ(drawer.EpisodeNumberToRead(), 3);
    rig.Answer(drawer, EpisodesPage(Range(1, 12)));

    ItemCardEpisodeBase* third = EpisodesRig::CardOf(drawer, 3);
    ItemCardEpisodeBase* fourth = EpisodesRig::CardOf(drawer, 4);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(fourth, nullptr);
    // The live value 0.456 wins over the stored position of 2 out of 10. Its 45.6 percent is cut
    // to 45, not rounded to 46.
    EXPECT_EQ(third->GetNode().Find("State/ProgressText")->GetComponent<Platform::Text>()->GetText(), "45%");
    EXPECT_EQ(fourth->GetNode().Find("State/ProgressText")->GetComponent<Platform::Text>()->GetText(), "0%");
    EXPECT_TRUE(third->GetNode().Find("Selected")->ActiveSelf());
    EXPECT_FALSE(fourth->GetNode().Find("Selected")->ActiveSelf());

    // Tapping the episode the reader shows only closes the drawer.
    third->OnClick().Invoke(*third);
    rig.t.loop.RunFrames(2);
    EXPECT_FALSE(rig.t.screens.HasScreen(drawer));
    // The reader already has this episode on its page, so it must not be asked to open it again.
    EXPECT_TRUE(rig.reader.opened.empty());
}

// With access granted, the click reaches the reader immediately, before any frame runs; only the
// closing of the drawer needs frames.
TEST(ComicEpisodesScreenTest, AnOpenEpisodeGoesToTheReaderAndTheDrawerCloses)
{
    EpisodesRig rig;
    rig.Access(4, true);
    auto& drawer = rig.Open<AllEpisodesNovelsBottomDrawerScreen>("novel");
    rig.Answer(drawer, EpisodesPage(Range(1, 4)));
    ItemCardEpisodeBase* second = EpisodesRig::CardOf(drawer, 2);
    ASSERT_NE(second, nullptr);
    second->OnClick().Invoke(*second);
    EXPECT_EQ(rig.reader.opened, (std::vector<std::pair<int, int>>{{ToonId, 102}}));
    // The drawer closes once the reader has the episode (through the content-type opener here).
    rig.t.loop.RunFrames(2);
    EXPECT_FALSE(rig.t.screens.HasScreen(drawer));
}

// The drawer has to stay while the popup is open and go when the popup closes. The reader is never
// asked to open anything, as the episode was not unlocked.
TEST(ComicEpisodesScreenTest, ALockedShowEpisodeOpensThePopupWhoseCloseClosesTheDrawer)
{
    EpisodesRig rig;
    rig.Access(4, false);
    auto& drawer = rig.Open<AllEpisodesShowsBottomDrawerScreen>("show");
    rig.Answer(drawer, EpisodesPage(Range(1, 4)));
    ItemCardEpisodeBase* first = EpisodesRig::CardOf(drawer, 1);
    ASSERT_NE(first, nullptr);
    // Makes sure the card is locked before the click; on an open card the same click would lead to
    // the reader.
    ASSERT_EQ(first->State(), ItemCardEpisodeComicState::Closed);
    first->OnClick().Invoke(*first);
    rig.t.loop.RunFrames(1);
    auto* popup = rig.t.screens.FindScreen<UnlockPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->initialized, std::vector<int>{101});
    EXPECT_TRUE(rig.t.screens.HasScreen(drawer));
    popup->CloseScreen(true);
    rig.t.loop.RunFrames(2);
    EXPECT_FALSE(rig.t.screens.HasScreen(drawer));
    EXPECT_TRUE(rig.reader.opened.empty());
}

// Sends the language event while the episodes call is still unanswered. "ES" matches the locale
// "es", so case is ignored and the screen stays.
TEST(ComicEpisodesScreenTest, ALanguageTheTitleLacksClosesTheScreenBeforeTheSwitch)
{
    EpisodesRig rig;
    auto& screen = rig.Open<ComicEpisodesScreen>();
    screen.ToonResource()->locales = std::vector<std::string>{"en", "es"};
    rig.texts.OnBeforeLanguageChanged().Invoke("ES");
    rig.t.loop.RunFrames(2);
    EXPECT_TRUE(rig.t.screens.HasScreen(screen));
    rig.texts.OnBeforeLanguageChanged().Invoke("ru");
    // Checked before any frame runs: the request is dropped inside the event itself, and only the
    // removal of the screen comes later.
    EXPECT_EQ(screen.MultipageRequest(), nullptr);
    rig.t.loop.RunFrames(2);
    EXPECT_FALSE(rig.t.screens.HasScreen(screen));
}

// Covers another screen with this one, uncovers it and expects the same open event twice. It then
// changes progress and access under a list that is already filled and expects the card to follow.
TEST(ComicEpisodesScreenTest, FocusSendsTheScreenEventAgainAndAccessUpdatesReachTheCards)
{
    EpisodesRig rig;
    rig.Access(2, false);
    auto& screen = rig.Open<ComicEpisodesShowsScreen>("show");
    rig.Answer(screen, EpisodesPage(Range(1, 2)));
    ASSERT_EQ(EpisodesRig::CardOf(screen, 1)->State(), ItemCardEpisodeComicState::Closed);
    auto& above = rig.t.Open<Orvane::Testing::ProfileScreen>("above");
    // Time is advanced after opening and again after closing the upper screen, so both changes of
    // focus have happened before the events are compared.
    rig.t.loop.Advance(500);
    above.CloseScreen(true);
    rig.t.loop.Advance(500);
    EXPECT_EQ(rig.opens.sent, (std::vector<std::string>{"shows_all_episodes_page 7", "shows_all_episodes_page 7"}));

    // The server's progress arrives, then a new access record opens the episodes.
    for (std::size_t i = 0; i < rig.client.calls.size(); ++i)
        if (rig.client.calls[i].url.find("/v2/toons/7/progress") != std::string::npos)
            rig.client.Answer(i, 200, R"({"episode_progress": [{"episode_id": 101, "max_position": 4}]})");
    rig.t.loop.RunFrames(2);
    // A new object, so that the pointer comparison below proves the screen took the new record
    // instead of keeping the old one.
    auto opened = std::make_shared<Protocol::ToonAccessData>(*rig.access.records[ToonId]);
    for (auto& entry : *opened->episodes)
        entry.hasAccess = true;
    // The service's record is replaced before the event goes out, so a listener finds the same
    // data in the event and in the service.
    rig.access.records[ToonId] = opened;
    rig.access.OnToonAccessDataUpdated().Invoke(ToonId, opened);
    rig.t.loop.RunFrames(2);
    EXPECT_EQ(screen.ToonAccessData(), opened);
    // The card was locked before; it now reflects both the new access and the server's progress
    // for episode 101.
    EXPECT_EQ(EpisodesRig::CardOf(screen, 1)->State(), ItemCardEpisodeComicState::InProgress);
}

// Takes three screens through an empty list, a page of the wrong shape and a missing title.
// Scrolling to the current episode must also cope with having no episodes to scroll to.
TEST(ComicEpisodesScreenTest, BadInputIsLoggedAndNothingBreaks)
{
    EpisodesRig rig;
    auto& empty = rig.Open<ComicEpisodesScreen>();
    rig.Answer(empty, EpisodesPage({}));
    EXPECT_TRUE(empty.Episodes().empty());
    empty.AutoscrollToCurrentEpisode();

    auto& broken = rig.Open<ComicEpisodesNovelScreen>("novel");
    // The data field is a number where an array belongs. No page ever loads, so Answer returns
    // through its count of logged failures.
    rig.Answer(broken, "{\"data\": 5}");
    EXPECT_TRUE(broken.Episodes().empty());
    EXPECT_FALSE(rig.t.errors.empty());

    // Opened directly on the stack, because the rig's Open would set it up with a title. The later
    // Refresh and scroll then run on a screen that has none.
    auto& untitled = rig.t.Open<ComicEpisodesAudioScreen>("audio");
    untitled.Setup(nullptr, {}, nullptr, nullptr);
    untitled.Refresh();
    untitled.AutoscrollToCurrentEpisode();
    EXPECT_NE(std::find_if(rig.t.errors.begin(), rig.t.errors.end(),
                           [](const std::string& line) { return line.find("without a title") != std::string::npos; }),
              rig.t.errors.end());
}

} // namespace
} // namespace Orvane::Series::AllEpisodesTests
