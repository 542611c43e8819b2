/*
 * Checks which episodes end up on the cards of a series page, in what order, and which one is
 * marked to read. A rig builds a small page from a registered template, makes numbered episodes
 * and runs a full selection: reset, init, select, notify. The tests then compare the visible
 * numbers, the indices handed on and the card widths with tables of expected values. A last test
 * checks the unlock-all rule directly on access data, without a page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Button.h"
#include "platform/ui/FlowLayoutGroup.h"
#include "src/core/storage/EpisodesReadingSaveData.h"
#include "src/series/SeriesFixture_testsupport.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/cards/ItemCardEpisodeBase.h"
#include "src/series/page/ComicPageEpisodesListViewBase.h"
#include "src/series/page/ComicPageUIControlContainer.h"
#include "src/series/page/ComicPageViewsController.h"

namespace Orvane::Series {
namespace {

using EpisodePointer = std::shared_ptr<Protocol::EpisodeResource>;

// The page's episode row and views, on the cards' own templates.
class EpisodeRowRig {
public:
    // Builds the smallest page the tests need: a container of known width and spacing, a see-all
    // button, the list view and the views controller. maxCardsCount is left at its default of 4,
    // which the expected rows rely on.
    EpisodeRowRig()
    {
        Platform::TemplateRegistry::Shared().Register("Tests/EpisodeRow", [](Platform::Node& list) {
            list.Transform().SetSizeDelta({1032, 900});
            Platform::Node& cards = list.CreateChild("Cards");
            cards.Transform().SetSizeDelta({1032, 800});
            auto& flow = cards.AddComponent<Platform::FlowLayoutGroup>();
            flow.SetSpacing({24, 24});
            Platform::Node& seeAll = list.CreateChild("SeeAll");
            auto& button = seeAll.AddComponent<Platform::Button>();
            auto& listView = list.AddComponent<ComicPageEpisodesListView>();
            ComicPageEpisodesListViewBase::Parts parts;
            parts.seeAllButton = &button;
            parts.container = &flow;
            parts.cardEpisodeTemplate = std::string(CardTemplates::ItemCardEpisodeComic);
            listView.SetParts(std::move(parts));
            auto& views = list.AddComponent<ComicPageViewsController>();
            ComicPageViewsController::Parts viewParts;
            viewParts.episodesListView = &listView;
            views.SetParts(viewParts);
        });
        views = &fixture.Make<ComicPageViewsController>("Tests/EpisodeRow");
        listView = views->EpisodesListView();
        // Gives the new components a frame to start; the width test reads what the list view's
        // Start has set.
        fixture.loop.RunFrames(1);
    }

    // Episodes numbered 1 to `count`; those in `elsewhere` are only in Spanish.
    void Episodes(int count, std::vector<int> elsewhere = {})
    {
        episodes.clear();
        for (int number = 1; number <= count; ++number) {
            // Ids are 100 plus the number, so episode 3 has id 103. Select uses the same rule to
            // write the saved id, so the two must change together.
            EpisodePointer episode = Testing::SeriesFixture::Episode(100 + number, number, toon);
            const bool away = std::find(elsewhere.begin(), elsewhere.end(), number) != elsewhere.end();
            episode->locales = std::vector<std::string>{away ? "es" : "en"};
            episodes.push_back(episode);
        }
    }

    // The numbers on the visible cards in their order, and the selected one.
    std::vector<int> Select(std::optional<int> numberToRead)
    {
        StorageSystem::EpisodesReadingSaveData saveData;
        // The map exists even when nothing was read, so that case means a title without an entry,
        // not missing save data.
        saveData.episodesIdByToonId.emplace();
        if (numberToRead)
            (*saveData.episodesIdByToonId)[toon->id] = 100 + *numberToRead;
        // One rig serves several cases, so the cards of the previous case are emptied before the
        // title is set again.
        views->ResetData();
        views->Init(toon, nullptr, nullptr, nullptr).Forget();
        ComicPageViewsController::EpisodeSource source;
        source.total = static_cast<int>(episodes.size());
        // The source counts from 0, so index 0 is episode number 1. `handedOn` records these
        // indices, not the numbers.
        source.at = [this](int index) { return episodes[static_cast<std::size_t>(index)]; };
        handedOn.clear();
        views->SelectEpisodeCards(&saveData, nullptr, source,
                                  [this](int index, const EpisodePointer&) { handedOn.push_back(index); });
        views->NotifyEverythingLoaded();
        std::vector<ItemCardEpisodeBase*> cards = listView->Cards();
        // Cards() returns pool order, which NotifyEverythingLoaded leaves alone; the order on
        // screen is in the sibling indices.
        std::sort(cards.begin(), cards.end(),
                  [](auto* a, auto* b) { return a->GetNode().GetSiblingIndex() < b->GetNode().GetSiblingIndex(); });
        std::vector<int> numbers;
        // Hidden or empty cards are left out, so an empty result means a row that shows no
        // episode.
        for (ItemCardEpisodeBase* card : cards)
            if (card->GetNode().ActiveSelf() && card->EpisodeResource())
                numbers.push_back(card->EpisodeResource()->number);
        return numbers;
    }

    // Declared first, so it is built before the other members and destroyed after them. The two
    // view pointers below are borrowed from the page it makes.
    Testing::SeriesFixture fixture;
    std::shared_ptr<Protocol::ToonResource> toon = Testing::SeriesFixture::Toon(7, "comic");
    std::vector<EpisodePointer> episodes;
    // The indices the selection handed on, in their order.
    std::vector<int> handedOn;
    ComicPageEpisodesListViewBase* listView = nullptr;
    ComicPageViewsController* views = nullptr;
};

TEST(ComicPageEpisodeRow, CardsGatherAroundTheEpisodeToRead)
{
    struct Case {
        const char* name;
        int count;
        std::vector<int> elsewhere;
        std::optional<int> toRead;
        std::vector<int> cards;
        // 0 stands for no episode to read, the value ResetData leaves behind.
        int selected;
    };
    // The expected row holds one episode before the one to read and two after it, then is filled
    // backwards if the end comes too soon. For 9 of 10 that is 8, 9, 10 and then 7. For 6 of 6
    // with 4 in another language, it is 5 and 6, then 3 and 2. With nothing read, the last four
    // are shown.
    const std::vector<Case> cases{
        {"third", 10, {}, 3, {2, 3, 4, 5}, 3},
        {"first", 10, {}, 1, {1, 2, 3, 4}, 1},
        {"ninth, back-filled", 10, {}, 9, {7, 8, 9, 10}, 9},
        {"none: the last four", 10, {}, std::nullopt, {7, 8, 9, 10}, 0},
        {"gap in the language", 10, {5, 6}, 8, {7, 8, 9, 10}, 8},
        {"two episodes", 2, {}, std::nullopt, {1, 2}, 0},
        {"last, back-filled over a gap", 6, {4}, 6, {2, 3, 5, 6}, 6},
    };
    // Shared by all cases on purpose of coverage: the case without an episode to read follows the
    // one that selected 9, so a number left over from it would fail the check for 0.
    EpisodeRowRig rig;
    // Asserts rather than expects, since the rows in the table make sense only with four cards.
    ASSERT_EQ(rig.listView->MaxCardsCount(), 4);
    ASSERT_EQ(rig.listView->Cards().size(), 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.Episodes(c.count, c.elsewhere);
        EXPECT_EQ(rig.Select(c.toRead), c.cards);
        EXPECT_EQ(rig.listView->EpisodeNumberToRead(), c.selected);
        EXPECT_TRUE(rig.listView->SeeAllButton()->GetNode().ActiveSelf());
    }
}

// The page builds its preview strip from the episodes handed on: the same ones whether or not
// an episode to read had made the row fill early.
TEST(ComicPageEpisodeRow, EveryEpisodeInTheLanguageIsHandedOnWhereverTheRowEnds)
{
    struct Case {
        const char* name;
        int count;
        std::vector<int> elsewhere;
        std::optional<int> toRead;
        std::vector<int> indices;
    };
    // In the last case episodes 3 and 7 are in Spanish, so their indices 2 and 6 are absent, while
    // the others still arrive in rising order although the row holds just four.
    const std::vector<Case> cases{
        {"first", 8, {}, 1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"second", 8, {}, 2, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"none", 8, {}, std::nullopt, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"first, gap in the language", 8, {3, 7}, 1, {0, 1, 3, 4, 5, 7}},
    };
    EpisodeRowRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.Episodes(c.count, c.elsewhere);
        rig.Select(c.toRead);
        EXPECT_EQ(rig.handedOn, c.indices);
    }
}

TEST(ComicPageEpisodeRow, NoEpisodesHideEveryCardAndSeeAll)
{
    EpisodeRowRig rig;
    rig.Episodes(0);
    EXPECT_TRUE(rig.Select(std::nullopt).empty());
    EXPECT_FALSE(rig.listView->SeeAllButton()->GetNode().ActiveSelf());
    // Here episodes exist but none is in the page's language, and the saved one, number 2, is
    // among them. It must not be shown merely because it was being read.
    rig.Episodes(3, {1, 2, 3});
    EXPECT_TRUE(rig.Select(2).empty());
}

TEST(ComicPageEpisodeRow, CardsArePairedInARow)
{
    EpisodeRowRig rig;
    for (ItemCardEpisodeBase* card : rig.listView->Cards()) {
        auto* layout = card->GetNode().GetComponent<Platform::LayoutElement>();
        ASSERT_NE(layout, nullptr);
        // 516 - 12 = 504. Both numbers repeat the rig's container width and spacing, so a change
        // there has to be made here as well.
        EXPECT_FLOAT_EQ(layout->PreferredWidth(), 1032 * 0.5f - 24 * 0.5f);
    }
}

TEST(ComicPageUnlockAll, ShownForABulkPriceUnlessEveryEpisodeIsOpen)
{
    auto access = [](std::optional<int> bulk, std::vector<bool> open) {
        Protocol::ToonAccessData data;
        data.bulkPrice = bulk;
        // An empty `open` leaves the episode list unset rather than present and empty, which lets
        // the first check cover access data without any list.
        if (!open.empty()) {
            data.episodes.emplace();
            for (std::size_t i = 0; i < open.size(); ++i) {
                Protocol::EpisodeAccessData episode;
                episode.episodeId = static_cast<int>(i) + 1;
                episode.hasAccess = open[i];
                data.episodes->push_back(episode);
            }
        }
        return data;
    };
    // A price of 50 is enough when no list is given, and one closed episode among open ones keeps
    // the offer.
    EXPECT_TRUE(ComicPageUIControlContainer::IsUnlockAllShown(access(50, {})));
    EXPECT_TRUE(ComicPageUIControlContainer::IsUnlockAllShown(access(50, {true, false})));
    EXPECT_FALSE(ComicPageUIControlContainer::IsUnlockAllShown(access(50, {true, true})));
    // Without a price there is nothing to offer even though an episode is closed, and a price of 0
    // counts the same as none.
    EXPECT_FALSE(ComicPageUIControlContainer::IsUnlockAllShown(access(std::nullopt, {false})));
    EXPECT_FALSE(ComicPageUIControlContainer::IsUnlockAllShown(access(0, {false})));
}

} // namespace
} // namespace Orvane::Series
