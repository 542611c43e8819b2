/*
 * Checks the title cells through their registered templates: each test instantiates a card, hands
 * it a record and reads the resulting nodes by name. Node names and layout are therefore tested
 * along with the card logic. The fixture supplies the services, and its loop runs on a manual
 * clock, so cover retries happen only when a test advances time. Several tests reuse one card for
 * a second record or for null, because leftovers in recycled cells are a main thing to catch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Text.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/series/SeriesFixture_testsupport.h"
#include "src/series/cards/ContentCategoryTag.h"
#include "src/series/cards/ToonCard.h"
#include "src/series/cards/ToonCardLibraryLastOpened.h"
#include "src/series/cards/ToonCardSorted.h"
#include "src/series/cards/ToonCardTemplates.h"
#include "src/series/likes/FavoritesManager.h"
#include "src/series/likes/LikesManager.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/helpers/ProgressBar.h"

namespace Orvane::Series {
namespace {

// A user profile reduced to its change event, which is what the two managers need here to be
// constructed.
class Account final : public Login::IUserProfile {
public:
    Platform::Event<>& OnUserChanged() override { return changed; }
    Platform::Event<> changed;
};

// The title cards in a scene with their services; covers fail at once (no transport).
class ToonCardsTest : public ::testing::Test {
protected:
    ToonCardsTest()
    {
        container.Bind<ITimeManager>().FromInstance(clock);
        container.Bind<Localization::ILocalizationManager>().FromInstance(texts);
        container.Bind<UI::ContentLoaderPool>().FromInstance(pool);
        container.Bind<FavoritesManager>().FromInstance(favorites);
        container.Bind<LikesManager>().FromInstance(likes);
        container.Build();
        // The fixture is constructed anew for each test while the registry is shared, so the same
        // paths are registered repeatedly and the registry has to accept that.
        ToonCardTemplates::Register(Platform::TemplateRegistry::Shared());
    }

    template <class T>
    T& Make(std::string_view path)
    {
        // The result is dereferenced unchecked, so the path must be registered and its template
        // must carry a T.
        return *Platform::TemplateRegistry::Shared().Instantiate<T>(path, &root, true, &container);
    }

    static Protocol::LibraryToonResource Library(int id, int finished, int total)
    {
        Protocol::LibraryToonResource toon;
        toon.id = id;
        toon.type = "comic";
        toon.title = "Title " + std::to_string(id);
        toon.finishedEpisodeCount = finished;
        toon.episodesCount = total;
        return toon;
    }
    static void AddGenre(Protocol::ToonResource& toon, int id, std::string name)
    {
        auto tag = std::make_shared<Protocol::TagResource>();
        tag->id = id;
        tag->name = std::move(name);
        tag->type = "genre";
        // The list is optional and created for the first genre only; emplacing it on each call
        // would drop the genres added before.
        if (!toon.tags)
            toon.tags.emplace();
        toon.tags->push_back(tag);
    }
    static std::string TextAt(const Platform::Component& card, std::string_view path)
    {
        // Paths start at the card's own node, and a missing node or text component crashes here
        // instead of failing an expectation.
        return card.GetNode().Find(path)->GetComponent<Platform::Text>()->GetText();
    }
    static bool Shown(const Platform::Component& card, std::string_view path)
    {
        return card.GetNode().Find(path)->ActiveSelf();
    }

    // Members are constructed in this order and destroyed in reverse: the scene needs the loop,
    // the root needs the scene, and the managers need the client, the account and the popups
    // event.
    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::Scene scene{loop};
    Platform::Node& root = scene.CreateNode("Root");
    Testing::ManualClock clock;
    Testing::KeyTexts texts;
    UI::ContentLoaderPool pool{nullptr};
    Orvane::Testing::FakeGameClient client;
    Account account;
    Platform::Event<int> popups;
    FavoritesManager favorites{client, account, popups};
    LikesManager likes{client, account, popups};
    Platform::Container container;
    Orvane::Testing::ErrorLines errors;
};

TEST_F(ToonCardsTest, TheLibraryCardShowsFinishedOfAllEpisodesAsTextAndBar)
{
    struct Case {
        int finished, total;
        float bar;
        const char* text;
    };
    // The 0 of 0 case covers the guard against dividing by zero, and 12 of 12 the full end of the
    // bar.
    for (const Case& c : {Case{3, 12, 0.25f, "3/12"}, Case{0, 0, 0.0f, "0/0"}, Case{12, 12, 1.0f, "12/12"}}) {
        auto& card = Make<ToonCardLibrary>(ToonCardTemplates::ToonCardLibrary);
        const Protocol::LibraryToonResource toon = Library(7, c.finished, c.total);
        card.SetDataOrNull(&toon);
        EXPECT_FLOAT_EQ(card.GetNode().Find("Progress")->GetComponent<UI::ProgressBar>()->Value(), c.bar) << c.text;
        EXPECT_TRUE(Shown(card, "Progress"));
        EXPECT_EQ(TextAt(card, "Episodes"), c.text);
        // The cast spells out which overload is meant: the raw pointer one, not the one taking a
        // shared record.
        card.SetDataOrNull(static_cast<const Protocol::LibraryToonResource*>(nullptr));
        EXPECT_FALSE(Shown(card, "Progress"));
        EXPECT_EQ(TextAt(card, "Episodes"), "");
    }
}

TEST_F(ToonCardsTest, TheLastOpenedDayIsTodayYesterdayOrTheShortDate)
{
    // The test texts answer with the key itself, so the expected strings contain keys in place of
    // translated words.
    const std::string prefix = "tag_last_opened <font=\"Inter-Bold SDF\">";
    struct Case {
        std::int64_t hoursAgo;
        std::string day;
    };
    // Now is 2024-03-05 07:08:09 UTC.
    for (const Case& c :
         {Case{20, "tag_today"}, Case{30, "date_yesterday"}, Case{49, "3/3/2024"}, Case{960, "1/25/2024"}}) {
        auto& card = Make<ToonCardLibraryLastOpened>(ToonCardTemplates::ToonCardLibraryLastOpened);
        Protocol::LibraryToonResource toon = Library(7, 1, 2);
        // Worked from 5 March 07:08: 20 hours back is already 4 March yet counts as today, since
        // less than 24 hours have passed. 49 hours back is 3 March 06:08, and 960 hours is 40
        // days, which leads across the leap-year February to 25 January.
        toon.lastReadAt = static_cast<int>(Testing::ManualClock::NowUnix - c.hoursAgo * 3600);
        card.SetDataOrNull(&toon);
        EXPECT_EQ(TextAt(card, "LastOpened"), prefix + c.day + "</font>") << c.hoursAgo;
    }
    // A language code that does not begin with "en" selects the day.month.year form, with both
    // numbers padded to two digits.
    texts.code = "ru";
    auto& card = Make<ToonCardLibraryLastOpened>(ToonCardTemplates::ToonCardLibraryLastOpened);
    Protocol::LibraryToonResource toon = Library(7, 1, 2);
    toon.lastReadAt = static_cast<int>(Testing::ManualClock::NowUnix - std::int64_t{49} * 3600);
    card.SetDataOrNull(&toon);
    EXPECT_EQ(TextAt(card, "LastOpened"), prefix + "03.03.2024</font>");
    // The same card is reused, so this also proves that the date shown before is erased.
    toon.lastReadAt.reset();
    card.SetDataOrNull(&toon);
    EXPECT_EQ(TextAt(card, "LastOpened"), "") << "never read";
}

TEST_F(ToonCardsTest, TheSortedCardShowsViewsOnlyInViewsOrderAndTagsOnlyInTitleOrUpdates)
{
    using Sorting = ToonCardSorted::Sorting;
    auto& card = Make<ToonCardSorted>(ToonCardTemplates::ToonCardSorted);
    Protocol::ToonResource toon;
    toon.id = 3;
    toon.type = "novel";
    toon.viewsCount = 1234;
    card.SetDataOrNull(&toon);
    struct Case {
        Sorting sorting;
        bool views, tags;
    };
    // Views comes first and Likes next, so the views block has to be hidden again and not merely
    // stay hidden.
    for (const Case& c : {Case{Sorting::Views, true, false}, Case{Sorting::Likes, false, false},
                          Case{Sorting::Title, false, true}, Case{Sorting::Updates, false, true}}) {
        card.UpdateSorting(c.sorting);
        EXPECT_EQ(Shown(card, "Views"), c.views) << static_cast<int>(c.sorting);
        EXPECT_EQ(Shown(card, "Tags"), c.tags) << static_cast<int>(c.sorting);
        // Expected in every order, even while the block is hidden, because the card fills the text
        // regardless; 1234 shortens to 1.2k.
        EXPECT_EQ(TextAt(card, "Views"), "1.2k");
    }
}

TEST_F(ToonCardsTest, ARecycledCardShowsTheNewTitleWholeAndNullClearsEverything)
{
    // Set before the card exists, so the marker has to come from the state read when the title is
    // set, not from a change event.
    favorites.SetValue(1, true);
    auto& card = Make<ToonCard<>>(ToonCardTemplates::ToonCard);
    Protocol::ToonResource first;
    first.id = 1;
    first.type = "comic";
    first.title = "First";
    AddGenre(first, 11, "Drama");
    AddGenre(first, 12, "Fantasy");
    Protocol::MediaResource cover;
    // The plain template leaves its cover type at the default, Vertical, and this collection
    // matches it.
    cover.collection = std::string(Protocol::MediaResource::CoverVertical);
    cover.url = "https://cdn.example/cover.webp";
    first.media.emplace().push_back(cover);
    card.SetDataOrNull(&first);
    EXPECT_EQ(TextAt(card, "Name"), "First");
    EXPECT_TRUE(Shown(card, "Tag0"));
    EXPECT_TRUE(Shown(card, "Tag1"));
    // Only containment is checked, which leaves the card free to put something around the genre
    // name.
    EXPECT_NE(TextAt(card, "Tag1").find("Fantasy"), std::string::npos);
    EXPECT_TRUE(Shown(card, "Favorite"));
    EXPECT_TRUE(Shown(card, "ContentCategoryTag"));
    const auto* image = card.GetNode().Find("Cover/Picture")->GetComponent<UI::LoadableImage>();
    EXPECT_EQ(image->Url(), cover.url);

    // One genre, no favourite and no cover: whatever the card failed to rewrite from the first
    // title would show up in the second tag or the marker.
    Protocol::ToonResource second;
    second.id = 2;
    second.type = "novel";
    second.title = "Second";
    AddGenre(second, 13, "Comedy");
    card.SetDataOrNull(&second);
    EXPECT_EQ(TextAt(card, "Name"), "Second");
    EXPECT_TRUE(Shown(card, "Tag0"));
    EXPECT_FALSE(Shown(card, "Tag1")) << "one genre";
    EXPECT_FALSE(Shown(card, "Favorite"));

    // The fuller title goes back in first, so that null has a name, two tags, a marker and a cover
    // to clear.
    card.SetDataOrNull(&first);
    card.SetDataOrNull(static_cast<const Protocol::ToonResource*>(nullptr));
    EXPECT_EQ(TextAt(card, "Name"), "");
    EXPECT_FALSE(Shown(card, "Tag0"));
    EXPECT_FALSE(Shown(card, "Tag1"));
    EXPECT_FALSE(Shown(card, "Favorite"));
    EXPECT_FALSE(Shown(card, "ContentCategoryTag"));
    EXPECT_EQ(image->Url(), "") << "the cover is cleared";
}

TEST_F(ToonCardsTest, TheFavouriteMarkerFollowsTheFavouritesOfTheShownTitle)
{
    auto& card = Make<ToonCard<>>(ToonCardTemplates::ToonCard);
    Protocol::ToonResource toon;
    toon.id = 4;
    toon.type = "comic";
    card.SetDataOrNull(&toon);
    EXPECT_FALSE(Shown(card, "Favorite"));
    // The card already shows the title, so these changes have to reach it through the favourites
    // event, without another SetDataOrNull.
    favorites.SetValue(4, true);
    EXPECT_TRUE(Shown(card, "Favorite"));
    favorites.SetValue(4, false);
    EXPECT_FALSE(Shown(card, "Favorite"));
    // Title 5 is not the one shown, so its change must leave the marker of title 4 off.
    favorites.SetValue(5, true);
    EXPECT_FALSE(Shown(card, "Favorite")) << "another title";
}

// A cover that fails is asked again after 1, 2 and 4 s, then left; a new title starts afresh.
TEST_F(ToonCardsTest, AFailedCoverIsAskedThreeMoreTimesOnly)
{
    auto& card = Make<ToonCard<>>(ToonCardTemplates::ToonCard);
    Protocol::ToonResource toon;
    toon.id = 6;
    toon.type = "comic";
    Protocol::MediaResource cover;
    cover.collection = std::string(Protocol::MediaResource::CoverVertical);
    cover.url = "https://cdn.example/6.webp";
    toon.media.emplace().push_back(cover);
    card.SetDataOrNull(&toon);
    loop.RunFrames(1);
    EXPECT_EQ(card.CoverRequests(), 1);
    // Each pair of steps stops short of a pause and then passes it: 900 and 1100 around 1000 ms,
    // 1700 and 2100 around 2000, 3500 and 4100 around 4000. The last 60 seconds add nothing, which
    // leaves one first request plus three repeats.
    for (const auto& [advanceMs, requests] : std::vector<std::pair<double, int>>{
             {900, 1}, {200, 2}, {1700, 2}, {400, 3}, {3500, 3}, {600, 4}, {60000, 4}}) {
        loop.Advance(advanceMs);
        loop.RunFrames(1);
        EXPECT_EQ(card.CoverRequests(), requests) << advanceMs;
    }
    // Setting even the same record restarts the count at 1 and the pauses at 1000 ms, so 1100 ms
    // later it stands at 2 rather than 5.
    card.SetDataOrNull(&toon);
    loop.RunFrames(1);
    loop.Advance(1100);
    loop.RunFrames(1);
    EXPECT_EQ(card.CoverRequests(), 2) << "the count starts again for a title set anew";
    // Null restarts the count too, which then stands at 1. A retry still waiting for the earlier
    // title must not raise it during the next 60 seconds.
    card.SetDataOrNull(static_cast<const Protocol::ToonResource*>(nullptr));
    loop.Advance(60000);
    loop.RunFrames(1);
    EXPECT_EQ(card.CoverRequests(), 1) << "no title, nothing asked again";
}

} // namespace
} // namespace Orvane::Series
