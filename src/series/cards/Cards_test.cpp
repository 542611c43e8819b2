/*
 * Checks the episode and title cards through the nodes built by CardTemplates: what a card is
 * given goes in by its setters, and what it shows is read back from texts, active flags, alphas
 * and rectangles. The fixture supplies access records, a fixed clock, a frame loop and an error
 * log, and a test sets the access before it hands progress or a record to the card. Expected texts
 * are mostly localization keys with their arguments, such as "card_unlock_pay num=10", so the
 * wording of a translation plays no part.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "src/core/json/JsonMapper.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/series/SeriesFixture_testsupport.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/cards/ContentCategoryTag.h"
#include "src/series/cards/ItemCardEpisodeAudio.h"
#include "src/series/cards/ItemCardEpisodeComic.h"
#include "src/series/cards/ItemCardEpisodeNovel.h"
#include "src/series/cards/ItemCardEpisodeStateHandlerBase.h"
#include "src/series/cards/ItemCardToon.h"
#include "src/ui/buttons/MultiGraphicsButton.h"

namespace Orvane::Series {
namespace {

using CardState = ItemCardEpisodeComicState;
using Protocol::EpisodeProgressData;

// The series fixture is a base class, so its members (`access`, `errors`, `loop`, `texts`) are
// used here without a prefix and are new for each test.
class CardsTest : public ::testing::Test, protected Testing::SeriesFixture {
protected:
    static constexpr int ToonId = 5;
    static constexpr int EpisodeId = 51;

    // A new card on each call, filled with episode 3 of a comic title whatever the card type; the
    // tests that need a matching title or an empty card call Make themselves.
    template <class T = ItemCardEpisodeComic>
    T& Card(std::string_view path = CardTemplates::ItemCardEpisodeComic)
    {
        T& card = Make<T>(path);
        card.SetDataOrNull(Episode(EpisodeId, 3, Toon(ToonId, "comic")));
        return card;
    }

    static EpisodeProgressData Progress(int current, int max, bool finished = false)
    {
        EpisodeProgressData progress;
        progress.episodeId = EpisodeId;
        progress.currentPosition = current;
        progress.maxPosition = max;
        progress.isFinished = finished;
        return progress;
    }

    // Paths start at the card's root and use the node names given in CardTemplates, so renaming a
    // node there breaks the tests that look for it.
    static Platform::Node& Part(const ItemCardEpisodeBase& card, std::string_view path)
    {
        Platform::Node* node = card.GetNode().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return *node;
    }
    static std::string TextAt(const ItemCardEpisodeBase& card, std::string_view path)
    {
        return Part(card, path).GetComponent<Platform::Text>()->GetText();
    }
    // Reads the node's own flag only: a part under a hidden parent still counts as shown.
    static bool Shown(const ItemCardEpisodeBase& card, std::string_view path) { return Part(card, path).ActiveSelf(); }
};

TEST_F(CardsTest, ProgressIsAWholePercentOfTheEpisodeNeverAboveAHundred)
{
    struct Case {
        const char* name;
        std::optional<EpisodeProgressData> progress;
        std::optional<float> live;
        std::string text;
        CardState state;
    };
    // Positions count from zero, so the percent is (current + 1) / max: 0 of 3 gives 33 and 9 of
    // 10 gives 100, while 10 of 10 would be 110 and is capped. A live value wins over the record
    // and is cut, not rounded: 0.456 gives 45. A maximum of zero gives 0, yet the finished flag
    // still completes the episode.
    const Case cases[] = {
        {"9 of 10", Progress(9, 10), std::nullopt, "100%", CardState::InProgress},
        {"0 of 3", Progress(0, 3), std::nullopt, "33%", CardState::InProgress},
        {"at the last position", Progress(10, 10), std::nullopt, "100%", CardState::InProgress},
        {"past the last position", Progress(14, 10), std::nullopt, "100%", CardState::InProgress},
        {"a live 0.456", Progress(0, 3), 0.456f, "45%", CardState::InProgress},
        {"no positions, finished", Progress(0, 0, true), std::nullopt, "0%", CardState::Completed},
        {"no record", std::nullopt, std::nullopt, "0%", CardState::InProgress},
    };
    // Open access is needed for all the rows, since without it the card would be closed whatever
    // the progress.
    access.Entry(ToonId, EpisodeId, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& card = Card();
        card.SetupReadingProgressOrNull(c.progress ? &*c.progress : nullptr, c.live);
        EXPECT_EQ(card.State(), c.state);
        EXPECT_EQ(TextAt(card, "State/ProgressText"), c.text);
        // The bar must hold the same whole percent as the text, so the number is read back from
        // the text without its percent sign.
        EXPECT_FLOAT_EQ(Part(card, "State/Progress").GetComponent<Platform::Slider>()->Value(),
                        std::stof(c.text.substr(0, c.text.size() - 1)));
    }
}

TEST_F(CardsTest, AnEpisodeWithoutOpenAccessIsClosedWhateverItsProgress)
{
    // The same finished record goes to each card below, so only the access can make the difference
    // between completed and closed.
    const auto finished = Progress(9, 10, true);
    {
        SCOPED_TRACE("open");
        access.Entry(ToonId, EpisodeId, true);
        auto& card = Card();
        card.SetupReadingProgressOrNull(&finished, std::nullopt);
        EXPECT_EQ(card.State(), CardState::Completed);
    }
    {
        SCOPED_TRACE("entry without access");
        // Clearing leaves the next entry as the only one, so nothing remains of the open access
        // from the block before.
        access.records.clear();
        access.Entry(ToonId, EpisodeId, false);
        auto& card = Card();
        card.SetupReadingProgressOrNull(&finished, std::nullopt);
        EXPECT_EQ(card.State(), CardState::Closed);
    }
    {
        SCOPED_TRACE("no entry for the episode");
        access.records.clear();
        // The title has a record with an open episode, but it is the neighbouring one, and that
        // must not open this card.
        access.Entry(ToonId, EpisodeId + 1, true);
        auto& card = Card();
        card.SetupReadingProgressOrNull(&finished, std::nullopt);
        EXPECT_EQ(card.State(), CardState::Closed);
    }
    {
        SCOPED_TRACE("a record without episodes");
        access.records.clear();
        access.records[ToonId] = std::make_shared<Protocol::ToonAccessData>();
        auto& card = Card();
        card.SetupReadingProgressOrNull(&finished, std::nullopt);
        EXPECT_EQ(card.State(), CardState::Closed);
    }
    // Checked before the last block because the log adds up: a closed or absent episode is an
    // ordinary answer and logs nothing, and only a missing record counts as an error.
    EXPECT_TRUE(errors.On("ItemCardEpisodeComic").empty());
    {
        SCOPED_TRACE("no record at all");
        access.records.clear();
        auto& card = Card();
        card.SetupReadingProgressOrNull(&finished, std::nullopt);
        EXPECT_EQ(card.State(), CardState::Closed);
        EXPECT_FALSE(Shown(card, "State/PassLabel"));
        EXPECT_EQ(errors.On("ItemCardEpisodeComic"),
                  std::vector<std::string>{"ToonAccessData or EpisodeResource is null"});
    }
}

TEST_F(CardsTest, TheStateDecidesWhatTheBlockShows)
{
    struct Case {
        CardState state;
        bool progressText, slider, completed, closed;
        float coverAlpha;
    };
    // Completed keeps the bar but swaps the percent text for its own label, and a daily pass does
    // the opposite. The cover is dimmed to half for completed and closed episodes.
    const Case cases[] = {
        {CardState::None, false, false, false, false, 1.0f},
        {CardState::InProgress, true, true, false, false, 1.0f},
        {CardState::Completed, false, true, true, false, 0.5f},
        {CardState::Closed, false, false, false, true, 0.5f},
        {CardState::DailyPass, true, false, false, false, 1.0f},
    };
    // One card goes through all the rows, so each row also proves that the parts of the state
    // before it were switched off again.
    auto& card = Card();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        card.SetState(c.state, DateTime(), -1);
        EXPECT_EQ(Shown(card, "State/ProgressText"), c.progressText);
        EXPECT_EQ(Shown(card, "State/Progress"), c.slider);
        EXPECT_EQ(Shown(card, "State/Completed"), c.completed);
        EXPECT_EQ(Shown(card, "State/Closed"), c.closed);
        EXPECT_FLOAT_EQ(Part(card, "Cover").GetComponent<Platform::CanvasGroup>()->Alpha(), c.coverAlpha);
    }
}

TEST_F(CardsTest, TheUnlockTextFollowsThePassAndThePrice)
{
    struct Case {
        const char* name;
        bool dailyPass, adPass;
        std::optional<int> price;
        std::string comic, novel;
    };
    // A daily pass gives the pass text even with a price of 10. With an ad pass the price decides:
    // 0 leads to the ad text, 10 to the price text. A missing price is shown as num=0. The novel
    // texts carry no number, and "unlock_btn" is not one of the keys the novel template sets.
    const Case cases[] = {
        {"ad pass, no price", false, true, 0, "card_unlock_ad", "unlock_btn"},
        {"ad pass, a price", false, true, 10, "card_unlock_price num=10", "card_unlock_novel_price"},
        {"daily pass", true, false, 10, "card_unlock_pass", "card_unlock_pass"},
        {"no pass", false, false, 10, "card_unlock_pay num=10", "card_unlock_novel_pay"},
        {"no pass, no price", false, false, std::nullopt, "card_unlock_pay num=0", "card_unlock_novel_pay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pass flags are set before the cards are made and given the record, so each card
        // meets them already in place.
        access.dailyPass = c.dailyPass;
        access.adPass = c.adPass;
        auto record = std::make_shared<Protocol::ToonAccessData>();
        record->episodePrice = c.price;
        auto& comic = Card();
        comic.SetToonAccessData(record);
        EXPECT_EQ(comic.StateHandler()->GetUnlockButtonText(), c.comic);
        auto& novel = Card<ItemCardEpisodeNovel>(CardTemplates::ItemCardEpisodeNovel);
        novel.SetToonAccessData(record);
        EXPECT_EQ(novel.StateHandler()->GetUnlockButtonText(), c.novel);
    }
    // Without an episode the card ignores the record.
    auto& empty = Make<ItemCardEpisodeComic>(CardTemplates::ItemCardEpisodeComic);
    // With an ad pass on, the first two rows above lead to the ad or price text. The plain pay
    // text with num=0 shows that the empty card took nothing from the record.
    access.adPass = true;
    empty.SetToonAccessData(std::make_shared<Protocol::ToonAccessData>());
    EXPECT_EQ(empty.StateHandler()->GetUnlockButtonText(), "card_unlock_pay num=0");
}

TEST_F(CardsTest, ATimeLimitedAccessCountsDownOnlyWhileItLasts)
{
    for (const bool expired : {false, true}) {
        SCOPED_TRACE(expired ? "expired" : "ends in two hours");
        access.records.clear();
        // The expiry is text holding Unix seconds. 7200 seconds after the fixed clock gives
        // exactly "hours=2"; the expired case lies a minute back and also has its access closed.
        access.Entry(ToonId, EpisodeId, !expired).accessExpiresAt =
            std::to_string(Testing::ManualClock::NowUnix + (expired ? -60 : 2 * 3600));
        auto& card = Card();
        card.SetupReadingProgressOrNull(nullptr, std::nullopt);
        EXPECT_EQ(Shown(card, "State/PassLabel"), !expired);
        if (!expired) {
            EXPECT_EQ(TextAt(card, "State/PassLabel/Limited/Text"), "time_h hours=2");
        }
    }
}

TEST_F(CardsTest, OnlyANewStateFadesTheBlockIn)
{
    auto& card = Card();
    auto* fade = Part(card, "State").GetComponent<Platform::CanvasGroup>();
    card.SetState(CardState::Closed, DateTime(), -1);
    // A new state starts the block at alpha zero, and the loop has to run before it can be seen.
    EXPECT_FLOAT_EQ(fade->Alpha(), 0.0f);
    // Advancing moves the time by 350, and the frame after it lets the fade reach its end.
    loop.Advance(350);
    loop.RunFrames(1);
    EXPECT_FLOAT_EQ(fade->Alpha(), 1.0f);

    std::vector<CardState> raised;
    // Subscribed after the first change, so the list holds only what the second call raises.
    auto subscription = card.OnStateChaged().Subscribe([&](CardState state) { raised.push_back(state); });
    card.SetState(CardState::Closed, DateTime(), 40);
    // The same state again must not restart the fade, or a card would flicker on each progress
    // update. The event is still raised and the new progress of 40 is kept.
    EXPECT_FLOAT_EQ(fade->Alpha(), 1.0f);
    EXPECT_EQ(raised, std::vector<CardState>{CardState::Closed});
    EXPECT_EQ(card.StateHandler()->Progress(), 40.0f);
}

TEST_F(CardsTest, DescriptionsNameTheEpisodeOrItsLength)
{
    auto& comic = Card();
    EXPECT_EQ(TextAt(comic, "Info/Name"), "Episode title 3");
    EXPECT_EQ(TextAt(comic, "Info/Description"), "episode_number num=3");
    // The typed null selects the overload for shared pointers; a bare nullptr would go to the one
    // for raw pointers, which is used further down for a list slot.
    comic.SetDataOrNull(std::shared_ptr<Protocol::EpisodeResource>());
    EXPECT_EQ(TextAt(comic, "Info/Description"), "");

    auto& audio = Make<ItemCardEpisodeAudio>(CardTemplates::ItemCardEpisodeAudio);
    // An audio card that never had an episode shows its placeholders; data hides them and a later
    // null brings them back.
    EXPECT_TRUE(Shown(audio, "Placeholders"));
    auto episode = Episode(EpisodeId, 7, Toon(ToonId, "audio"));
    episode->metadata = std::make_shared<EpisodeMetaData>(Json::JsonMapper::FromJson<EpisodeMetaData>(
        R"({"audioDurations": [{"locale": "de", "max_position": 61}, {"locale": "en", "max_position": 3725}]})"));
    // The language code is in capitals and the record's locale is not, so the match must ignore
    // case. The English length is 3725 seconds, that is 1 h 2 min 5 s, and the text gives only
    // minutes and seconds: "02:05". The German 61 would give "01:01".
    texts.code = "EN";
    audio.SetDataOrNull(episode);
    EXPECT_EQ(TextAt(audio, "Number/Text"), "7");
    EXPECT_EQ(TextAt(audio, "Info/Description"), "02:05");
    EXPECT_FALSE(Shown(audio, "Placeholders"));
    texts.code = "de";
    // This episode gets no durations, so the description has to be emptied and must not keep the
    // length of the one before.
    audio.SetDataOrNull(Episode(EpisodeId, 7, Toon(ToonId, "audio")));
    EXPECT_EQ(TextAt(audio, "Info/Description"), "");
    audio.SetDataOrNull(std::shared_ptr<Protocol::EpisodeResource>());
    EXPECT_EQ(TextAt(audio, "Number/Text"), "");
    EXPECT_TRUE(Shown(audio, "Placeholders"));
}

TEST_F(CardsTest, BadRecordsLeaveAPlainCard)
{
    // No covers, no title, no media at all.
    auto& card = Make<ItemCardEpisodeComic>(CardTemplates::ItemCardEpisodeComic);
    // The episode has no title object, so the card can't tell whose access to ask for.
    auto episode = Episode(EpisodeId, 1, nullptr);
    card.SetDataOrNull(episode);
    EXPECT_EQ(card.CoverUrl(), "");
    card.SetupReadingProgressOrNull(nullptr, std::nullopt);
    // Without its title no access is asked for: the progress decides.
    EXPECT_EQ(access.requests, 0);
    // Compare the missing record in the access test: there the title is known and the card closes,
    // here it isn't and the card stays open.
    EXPECT_EQ(card.State(), CardState::InProgress);

    // The list's own record is copied, so the slot may change it afterwards.
    Protocol::EpisodeResource slot = *episode;
    // The raw pointer leads to a local object that changes right after, as a list may reuse its
    // slot. A card that kept the pointer would now show "changed".
    card.SetDataOrNull(&slot);
    slot.title = "changed";
    EXPECT_EQ(card.EpisodeResource()->title, "Episode title 1");
}

TEST_F(CardsTest, TheTitleCardsHeaderFollowsItsContentType)
{
    struct Case {
        const char* type;
        std::string header;
        bool logged;
    };
    // Comic, novel and show have headers of their own. Audio is a known type without one, so it
    // falls back to the comic header and logs an error.
    const Case cases[] = {
        {"comic", "next_toon_header", false},
        {"novel", "next_novel_header", false},
        {"show", "next_show_header", false},
        {"audio", "next_toon_header", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The log outlasts the cards, so it is emptied for each row; otherwise the audio message
        // would also count for a later one.
        errors.Clear();
        auto& card = Make<ItemCardToon>(CardTemplates::ItemCardToon);
        card.SetDataOrNull(Toon(ToonId, c.type));
        auto* header = card.GetNode().Find("Header")->GetComponent<Localization::TextLocalizer>();
        // The key is compared and not the text, as the card's job is to choose the key and the
        // localizer's to translate it.
        EXPECT_EQ(header->LocalizationKey(), c.header);
        EXPECT_TRUE(header->GetNode().ActiveSelf());
        EXPECT_EQ(errors.On("ItemCardToon"),
                  c.logged ? std::vector<std::string>{"Unexpected toon type audio, unable to get localization key for "
                                                      "header! Used by default."}
                           : std::vector<std::string>{});
        EXPECT_EQ(card.GetNode().Find("Name")->GetComponent<Platform::Text>()->GetText(),
                  "Title " + std::to_string(ToonId));
        // A null title hides the header node itself, so no header stands over an empty card.
        card.SetDataOrNull(std::shared_ptr<Protocol::ToonResource>());
        EXPECT_FALSE(header->GetNode().ActiveSelf());
    }
}

TEST_F(CardsTest, TheContentTagShowsItsTypeOrHides)
{
    auto& card = Make<ItemCardToon>(CardTemplates::ItemCardToon);
    // The tag lies inside the cover, so it is searched for by name at any depth. Its component
    // sits on the outer node, which stays active while the child "Tag" is switched on and off.
    auto* tag = card.GetNode().FindInChildren("ContentCategoryTag")->GetComponent<ContentCategoryTag>();
    card.SetDataOrNull(Toon(ToonId, "novel"));
    EXPECT_EQ(tag->Category(), Protocol::ToonTypeSingle::Novel);
    EXPECT_TRUE(tag->GetNode().Find("Tag")->ActiveSelf());
    EXPECT_EQ(tag->GetNode().Find("Tag/Label")->GetComponent<Localization::TextLocalizer>()->LocalizationKey(),
              "tag_novel");

    // No content type matches this text, so the tag hides and doesn't keep showing the novel icon.
    card.SetDataOrNull(Toon(ToonId, "podcast"));
    EXPECT_FALSE(tag->GetNode().Find("Tag")->ActiveSelf());

    // A tag whose settings lack the type hides and says so.
    auto settings = std::make_shared<ContentCategoryTagSettings>();
    // Empty settings replace the shared ones for this tag only, so other cards keep their icons
    // and labels.
    tag->SetSettings(settings);
    tag->SetCategory(Protocol::ToonTypeSingle::Novel);
    EXPECT_FALSE(tag->GetNode().Find("Tag")->ActiveSelf());
    // The log holds this one message, so the unknown type above hid its tag without an error.
    EXPECT_EQ(errors.On("ContentCategoryTag"), std::vector<std::string>{"Settings for category Novel are not found."});
}

TEST_F(CardsTest, TheCardRaisesItsClickOnlyToListeners)
{
    auto& card = Card();
    int clicks = 0;
    auto subscription = card.OnClick().Subscribe([&](ItemCardEpisodeBase& clicked) {
        EXPECT_EQ(&clicked, &card);
        ++clicks;
    });
    // Invoked directly on the button, without a simulated touch: the test is about the path from
    // the button to the card's own event, which passes the card along so that one listener can
    // serve many.
    card.GetNode().GetComponent<Platform::Button>()->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
}

TEST_F(CardsTest, APressedFinishedOrLockedComicCoverDimsFurther)
{
    auto& card = Card();
    // A reference into the button, so each later read sees the values as the card's state has just
    // left them.
    const auto& looks = card.GetNode().GetComponent<UI::MultiGraphicsButton>()->Looks().alphaTransitions;
    // The template adds exactly one transition, for the cover, and the loop below indexes it.
    ASSERT_EQ(looks.size(), 1U);
    // The undimmed state stands between the two dimmed ones, so the alphas must also rise again
    // when a card opens. Pressing lowers 1.0 to 0.5 and an already dimmed 0.5 to 0.3.
    for (const auto& [state, idle, pressed] :
         {std::tuple{CardState::Closed, 0.5f, 0.3f}, std::tuple{CardState::InProgress, 1.0f, 0.5f},
          std::tuple{CardState::Completed, 0.5f, 0.3f}}) {
        SCOPED_TRACE(static_cast<int>(state));
        card.SetState(state, DateTime(), -1);
        EXPECT_FLOAT_EQ(looks[0].alphaBlock.idleAlpha, idle);
        EXPECT_FLOAT_EQ(looks[0].alphaBlock.pressedAlpha, pressed);
    }
}

TEST_F(CardsTest, NovelAndAudioBarsShowOnlyOverAFilledOpenCard)
{
    auto& novel = Make<ItemCardEpisodeNovel>(CardTemplates::ItemCardEpisodeNovel);
    // The state alone would show the bar, but this card has no episode yet and its placeholders
    // are still up.
    novel.SetState(CardState::InProgress, DateTime(), 10);
    EXPECT_FALSE(Shown(novel, "State/Progress")) << "placeholders are up";
    novel.SetDataOrNull(Episode(EpisodeId, 1, Toon(ToonId, "novel")));
    novel.SetState(CardState::Completed, DateTime(), 100);
    EXPECT_TRUE(Shown(novel, "State/Progress"));
    novel.SetState(CardState::Closed, DateTime(), -1);
    EXPECT_FALSE(Shown(novel, "State/Progress"));
    // The novel card has no cover to dim, so its closed state halves the alpha of the texts.
    EXPECT_FLOAT_EQ(Part(novel, "Info").GetComponent<Platform::CanvasGroup>()->Alpha(), 0.5f);

    auto& audio = Make<ItemCardEpisodeAudio>(CardTemplates::ItemCardEpisodeAudio);
    audio.SetDataOrNull(Episode(EpisodeId, 1, Toon(ToonId, "audio")));
    audio.SetState(CardState::InProgress, DateTime(), 10);
    EXPECT_TRUE(Shown(audio, "State/Progress"));
    EXPECT_TRUE(Shown(audio, "Separator"));
    audio.SetState(CardState::DailyPass, DateTime(), -1);
    EXPECT_FALSE(Shown(audio, "State/Progress"));
    // The separator belongs to the bar, so it has to go when the bar does.
    EXPECT_FALSE(Shown(audio, "Separator"));
}

} // namespace
} // namespace Orvane::Series

namespace Orvane::Series {
namespace {

// A series page lays the cards out two a row, at about half the width they are made for: every
// part still lies on the card, beside the cover, and the unlock text keeps room for its line.
TEST_F(CardsTest, AtHalfTheWidthEveryPartStaysOnTheCardBesideTheCover)
{
    struct Case {
        // Also tells the rows apart: only the comic card gets the extra check of the unlock text.
        std::string_view path;
        const char* beside; // the part left of the texts
    };
    const Case cases[] = {
        {CardTemplates::ItemCardEpisodeComic, "Cover"},
        {CardTemplates::ItemCardEpisodeNovel, nullptr},
        {CardTemplates::ItemCardEpisodeAudio, "Number"},
    };
    // Half of 1032 less 12 is 504, which leaves 24 units between two cards in a row as wide as one
    // full card.
    const float half = CardTemplates::EpisodeCardWidth * 0.5f - 12;
    for (const Case& c : cases)
        for (const float width : {CardTemplates::EpisodeCardWidth, half}) {
            SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(width));
            auto& card = Card<ItemCardEpisodeBase>(c.path);
            // The card is resized after it has been built, so only the anchors and offsets can
            // move the parts; the builders don't run again.
            card.GetNode().Transform().SetSizeDelta({width, CardTemplates::EpisodeCardHeight});
            const Platform::Rect whole = card.GetNode().Transform().GetWorldRect();
            // The novel card has nothing beside its texts, so for it the card's own left edge is
            // the limit.
            const float textsLeft = c.beside ? Part(card, c.beside).Transform().GetWorldRect().XMax() : whole.XMin();
            // Parts that are hidden in the current state are measured too, since any of them may
            // be shown later.
            for (const char* path : {"Info", "State/ProgressText", "State/Progress", "State/Completed", "State/Closed",
                                     "State/PassLabel"}) {
                const Platform::Rect rect = Part(card, path).Transform().GetWorldRect();
                EXPECT_GE(rect.XMin(), textsLeft) << path;
                // The small allowance is for rounding in the world rectangles, where edges may lie
                // exactly on the card's border.
                EXPECT_LE(rect.XMax(), whole.XMax() + 0.01f) << path;
            }
            // The audio card is the tightest at 504: its texts start at a fixed 232 and end at
            // 413, which leaves 181.
            EXPECT_GE(Part(card, "Info").Transform().GetWorldRect().width, 160.0f) << "room for the name";
            if (c.path == CardTemplates::ItemCardEpisodeComic) {
                // At 504 the closed band runs from 182 to 474 and the text loses 52 to the icon,
                // which leaves 240. A left edge fixed at 380 would leave only 42.
                EXPECT_GE(Part(card, "State/Closed/UnlockText").Transform().GetWorldRect().width, 200.0f);
            }
        }
}

} // namespace
} // namespace Orvane::Series
