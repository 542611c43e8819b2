/*
 * Builds the series page's view blocks from their templates on a bare column and checks what they
 * show by reading texts, picture addresses and active flags from the node tree. A test hands
 * records to one block; where that block asks the back end, the fake client records the call, the
 * test answers or fails it by index, and frames are run so that the waiting code can finish before
 * the result is read. The template registry is shared by the whole process, so with several tests
 * in one run the same names are registered again for each rig. Log lines, access flags and
 * language changes go through the series fixture held by the rig.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/series/SeriesFixture_testsupport.h"
#include "src/series/page/ComicEpisodePreviewCellView.h"
#include "src/series/page/ComicPageBannerPass.h"
#include "src/series/page/ComicPageBlockTemplates.h"
#include "src/series/page/ComicPageCardBlockView.h"
#include "src/series/page/ComicPageDescriptionView.h"
#include "src/series/page/ComicPagePreviewEpisodesView.h"
#include "src/series/page/ComicPageReadingProgressView.h"
#include "src/series/page/ComicPageTagsView.h"
#include "src/series/page/ComicPageTryOtherFormatsView.h"
#include "src/series/page/ComicPreviewEpisodeInfiniteCarouselPanel.h"
#include "src/series/page/ComicPreviewScreen.h"
#include "src/series/page/OtherFormatElementView.h"
#include "src/series/page/ReadMoreButton.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/helpers/AppIcons.h"
#include "platform/ui/Image.h"
#include "src/ui/carousel/InfiniteCarousel.h"
#include "tests/doubles/PassManagerDouble.h"

namespace Orvane::Series {
namespace {

using ToonPointer = std::shared_ptr<Protocol::ToonResource>;

// Nothing listens on the discard port, so pictures fail at once.
std::string Picture(const std::string& name)
{
    // Only the address matters here: tests compare it as text, so a distinct name per picture is
    // enough to tell which record a view took it from.
    return "http://127.0.0.1:9/" + name + ".webp";
}

// The collection name decides who uses the picture: the card and the episode cells look for
// "cover_vertical", while the other-formats elements are given "cover_horizontal".
Protocol::MediaResource Media(const std::string& collection, const std::string& name)
{
    Protocol::MediaResource media;
    media.collection = collection;
    media.url = Picture(name);
    return media;
}

// The type picks the row a tag lands in: "genre" goes to the genres and "generic" to the hash
// tags. An empty colour is valid and means the name is shown without colour markup.
std::shared_ptr<Protocol::TagResource> Tag(int id, const std::string& type, const std::string& name,
                                           const std::string& color)
{
    auto tag = std::make_shared<Protocol::TagResource>();
    tag->id = id;
    tag->type = type;
    tag->name = name;
    tag->color = color;
    return tag;
}

// The page's blocks on a column of their own, with the back end and the pass popups answered
// by hand.
class BlocksRig {
public:
    BlocksRig()
    {
        // Both registrations must come before Instantiate below, which finds "Tests/Blocks" by its
        // name.
        ComicPageBlockTemplates::Register(Platform::TemplateRegistry::Shared());
        // The builder runs when the template is instantiated, not here. It sets the column's size
        // before adding the blocks, and the width matters to the description test, which measures
        // wrapped text.
        Platform::TemplateRegistry::Shared().Register("Tests/Blocks", [](Platform::Node& column) {
            column.Transform().SetSizeDelta({1080, 3000});
            ComicPageBlockTemplates::BuildCardBlock(column);
            ComicPageBlockTemplates::BuildDescription(column);
            ComicPageBlockTemplates::BuildBannerPass(column);
            ComicPageBlockTemplates::BuildPreviewEpisodes(column);
            ComicPageBlockTemplates::BuildTryOtherFormats(column);
        });
        // Some blocks take no client as an argument: the other-formats view gets only a record in
        // Setup, yet its calls arrive at this fake. Binding in a child container is what puts the
        // fakes within reach of the views created with it.
        services = &fixture.container.CreateChild([this](Platform::Container& c) {
            c.Bind<Protocol::IGameClient>().FromInstance(client);
            c.Bind<Commerce::IPassManager>().FromInstance(passes);
        });
        column = &Platform::TemplateRegistry::Shared().Instantiate("Tests/Blocks", &fixture.root, true, services);
        fixture.loop.RunFrames(1);
    }

    // Also finds blocks whose node is inactive, which the tests rely on when they look up a view
    // that has just hidden itself. The result is dereferenced directly, so T has to be one of the
    // components in the column.
    template <class T>
    T& Block() const
    {
        return *column->GetComponentInChildren<T>(true);
    }

    // Adds the vertical cover, so a card given this record has no need to fetch media. Tests that
    // want the fetch take the record from SeriesFixture::Toon instead.
    ToonPointer Toon(int id, const std::string& type) const
    {
        ToonPointer toon = Testing::SeriesFixture::Toon(id, type);
        toon->media = std::vector<Protocol::MediaResource>{Media("cover_vertical", "toon" + std::to_string(id))};
        return toon;
    }

    Testing::SeriesFixture fixture;
    Orvane::Testing::FakeGameClient client;
    Commerce::Testing::PassManagerDouble passes;
    // Neither pointer owns anything: the child container comes from the fixture's container and
    // the column hangs under the fixture's root, so both are valid only as long as the fixture.
    Platform::Container* services = nullptr;
    Platform::Node* column = nullptr;
};

// Takes one card through four Init calls: cover present, same title, media fetched, fetch failed.
// The client's call list is not cleared in between, so the call indexes run on from one part to
// the next.
TEST(ComicPageCardBlock, TheSameTitleIsShownAtOnceAndAMissingCoverCollectionIsFetchedFirst)
{
    BlocksRig rig;
    auto& card = rig.Block<ComicPageCardBlockView>();
    ToonPointer toon = rig.Toon(7, "comic");
    toon->viewsCount = 1234;
    auto first = card.Init(toon, nullptr, &rig.client);
    // No frame has run since Init, so a completed task here means the card took the path that does
    // not wait.
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.GetResult());
    EXPECT_TRUE(rig.client.calls.empty());
    auto* cover = rig.column->Find("CardBlock/Cover/Picture")->GetComponent<UI::LoadableImage>();
    EXPECT_EQ(cover->Url(), Picture("toon7"));
    // 1234 views become 1.234 thousand, shown with one decimal as 1.2k. This number gives the same
    // text whether the digits are cut or rounded.
    EXPECT_EQ(rig.column->Find("CardBlock/Views/Text")->GetComponent<Platform::Text>()->GetText(), "1.2k");
    EXPECT_EQ(rig.column->Find("CardBlock/Name")->GetComponent<Platform::Text>()->GetText(), "Title 7");

    // Another record with the same name: nothing is asked, even though it lacks every cover.
    ToonPointer same = Testing::SeriesFixture::Toon(8, "novel");
    // The title is what makes the records count as the same: the id (8 against 7) and the type
    // (novel against comic) both differ.
    same->title = toon->title;
    auto again = card.Init(same, nullptr, &rig.client);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_TRUE(again.GetResult());
    EXPECT_TRUE(rig.client.calls.empty());

    // After a dispose, a title without the vertical cover is fetched with its media first.
    card.Dispose();
    ToonPointer bare = Testing::SeriesFixture::Toon(9, "comic");
    // A media list that is not empty is still not enough. Only a horizontal cover is present, so
    // the card has to ask for the vertical one.
    bare->media = std::vector<Protocol::MediaResource>{Media("cover_horizontal", "wide9")};
    auto fetching = card.Init(bare, nullptr, &rig.client);
    // The request goes out inside Init, before any frame runs, which is why it can be answered by
    // index straight away.
    ASSERT_EQ(rig.client.calls.size(), 1u);
    EXPECT_EQ(rig.client.calls[0].url, "/v2/toons/toons/9?include=media");
    // The cover held the address of toon7 earlier, so an empty address also shows that the old
    // picture was dropped and does not linger while the new one is fetched.
    EXPECT_EQ(cover->Url(), "") << "no cover before the media arrive";
    rig.client.Answer(0, 200,
                      R"({"data": {"id": 9, "media": [{"collection": "cover_vertical", "url": ")" + Picture("tall9") +
                          R"("}]}})");
    // The code waiting on the answer resumes as the loop runs, so the result is read only after
    // these frames.
    rig.fixture.loop.RunFrames(2);
    ASSERT_TRUE(fetching.IsCompleted());
    EXPECT_TRUE(fetching.GetResult());
    EXPECT_EQ(cover->Url(), Picture("tall9"));

    // A failed fetch is logged and gives false without a cover.
    card.Dispose();
    ToonPointer failing = Testing::SeriesFixture::Toon(10, "comic");
    auto failed = card.Init(failing, nullptr, &rig.client);
    // Index 1, because the answered call for title 9 still holds index 0.
    rig.client.Fail(1, 500);
    rig.fixture.loop.RunFrames(2);
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_FALSE(failed.GetResult());
    EXPECT_EQ(cover->Url(), "");
    ASSERT_EQ(rig.fixture.errors.On("ComicPageCardBlockView").size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // reason after the prefix is left open.
    EXPECT_EQ(rig.fixture.errors.On("ComicPageCardBlockView")[0].rfind("Unable to get (update) media for toon [10]. "
                                                                       "Reason: ",
                                                                       0),
              0u);
}

TEST(ComicPageReleaseState, TheIconFollowsTheTextAfterAReset)
{
    BlocksRig rig;
    auto& card = rig.Block<ComicPageCardBlockView>();
    auto* icon = rig.column->Find("CardBlock/ReleaseState/Icon")->GetComponent<Platform::Image>();
    auto* text = rig.column->Find("CardBlock/ReleaseState/Text")->GetComponent<Platform::Text>();
    const auto ongoing = UI::AppIcons::Sprite(UI::AppIcons::Reload);
    const auto completed = UI::AppIcons::Sprite(UI::AppIcons::Done);
    ToonPointer toon = rig.Toon(7, "comic");
    // The record carries its cover, so Init finishes at once and the task can be dropped; the
    // texts are ready on the next line.
    card.Init(toon, nullptr, &rig.client).Forget();
    // The expected strings are text keys, so the check does not depend on the wording of a
    // translation.
    EXPECT_EQ(text->GetText(), "tag_ongoing");
    EXPECT_EQ(icon->GetSprite(), ongoing);
    // The page is reused for another ongoing title: the reset showed the completed icon.
    card.Dispose();
    EXPECT_EQ(text->GetText(), "");
    card.Init(rig.Toon(8, "comic"), nullptr, &rig.client).Forget();
    EXPECT_EQ(text->GetText(), "tag_ongoing");
    // Text and icon have to be set together on each change. If the icon were left alone whenever
    // the state seemed unchanged, the completed icon from the reset would stay beside the ongoing
    // text.
    EXPECT_EQ(icon->GetSprite(), ongoing);
    toon->isCompleted = true;
    // SetToon applies the record directly and gives no task to wait for, so the edited flag shows
    // at once.
    card.SetToon(toon, nullptr);
    EXPECT_EQ(text->GetText(), "tag_fully_released");
    EXPECT_EQ(icon->GetSprite(), completed);
}

TEST(ComicPageReadingProgress, APercentCutDownOrTheCompletedLabel)
{
    BlocksRig rig;
    auto& progress = rig.Block<ComicPageReadingProgressView>();
    auto* text = rig.column->Find("CardBlock/ReadingProgress/ProgressText")->GetComponent<Platform::Text>();
    Platform::Node* completed = rig.column->Find("CardBlock/ReadingProgress/Completed");
    auto* bar = rig.column->Find("CardBlock/ReadingProgress/Bar")->GetComponent<Platform::Slider>();
    // The percent is cut, not rounded: 0.456 gives 45.6 and shows 45%, and 0.999 shows 99%, so
    // 100% cannot appear before the title is finished. At 1.0 the label replaces the text, hence
    // no text to compare.
    const struct {
        float progress;
        bool done;
        const char* text;
    } cases[] = {{0.456f, false, "45%"}, {0.0f, false, "0%"}, {0.999f, false, "99%"}, {1.0f, true, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        progress.SetProgress(c.progress);
        // The bar takes the fraction as given; only the text is cut to whole percents.
        EXPECT_FLOAT_EQ(bar->Value(), c.progress);
        EXPECT_EQ(completed->ActiveSelf(), c.done);
        EXPECT_EQ(text->GetNode().ActiveSelf(), !c.done);
        if (c.text) {
            EXPECT_EQ(text->GetText(), c.text);
        }
    }
}

TEST(ComicPageDescription, GenresInTheirColourTagsWithAHashAndReadMoreUnfoldsAndFolds)
{
    BlocksRig rig;
    auto& description = rig.Block<ComicPageDescriptionView>();
    ToonPointer toon = rig.Toon(7, "comic");
    // The two long runs of one letter and thirty repeats of an 18-character phrase make 60 + 1 +
    // 600 + 540 = 1201 characters, enough to overflow the folded mask by a wide margin.
    toon->description = std::string(60, 'x') + " " + std::string(600, 'y');
    for (int i = 0; i < 30; ++i)
        toon->description += " words that run on";
    // Covers four cases: a genre with a colour, a generic tag, a genre without a colour, and a
    // type that belongs to neither row and is left out.
    toon->tags = std::vector<std::shared_ptr<Protocol::TagResource>>{
        Tag(1, "genre", "Drama", "#FF8800"), Tag(2, "generic", "Castles", "#00FF00"), Tag(3, "genre", "Mystery", ""),
        Tag(4, "content_type", "Comic", "red")};
    description.Init(toon);
    EXPECT_EQ(rig.column->Find("Description/Author")->GetComponent<Platform::Text>()->GetText(), "Quillora");
    auto& tags = rig.Block<ComicPageTagsView>();
    ASSERT_EQ(tags.GenreTexts().size(), 2u);
    EXPECT_EQ(tags.GenreTexts()[0]->GetText(), "<color=#FF8800>Drama</color>");
    EXPECT_EQ(tags.GenreTexts()[1]->GetText(), "Mystery") << "a tag without colour shows its plain name";
    ASSERT_EQ(tags.TagTexts().size(), 1u);
    // The generic tag's own colour is ignored; it gets a hash and no colour markup.
    EXPECT_EQ(tags.TagTexts()[0]->GetText(), "#Castles");
    // A refresh rebuilds the rows: the earlier chips go as a whole.
    description.Refresh(toon);
    // Counts the active nodes under the row rather than asking the view for its list. Chips left
    // over from the first Init would make the counts 4 and 2 instead of 2 and 1.
    auto activeChips = [&](const char* row) {
        int count = 0;
        Platform::Node* root = rig.column->Find(row);
        for (std::size_t i = 0; i < root->ChildCount(); ++i)
            count += root->GetChild(i)->ActiveSelf() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(activeChips("Description/Genres"), 2);
    EXPECT_EQ(activeChips("Description/Tags"), 1);

    rig.fixture.loop.RunFrames(1);
    Platform::RectTransform& mask = rig.column->Find("Description/DescriptionMask")->Transform();
    // Kept as a copy, so it still holds the folded size after the mask has grown.
    const Platform::Vector2 folded = description.DefaultDescriptionSize();
    auto* text = rig.column->Find("Description/DescriptionMask/Text")->GetComponent<Platform::Text>();
    // The height the whole text needs at its present width, which is the height both the text and
    // the mask should reach when unfolded.
    const float preferred = text->GetPreferredValues(text->GetNode().Transform().GetRect().width).y;
    // Without a clear gap between the folded and full heights, the halfway checks further down
    // would prove nothing, so the test stops here if the text is too short.
    ASSERT_GT(preferred, folded.y + 100);
    Platform::Button* more = rig.Block<ReadMoreButton>().Button();
    more->onClick.Invoke();
    EXPECT_TRUE(description.IsDescriptionRevealed());
    EXPECT_TRUE(rig.Block<ReadMoreButton>().IsActivated());
    EXPECT_FLOAT_EQ(text->GetNode().Transform().SizeDelta().y, preferred) << "the text at once";
    // Advance counts milliseconds: 50 is halfway through the 0.1 s animation, so the mask must lie
    // strictly between its two heights. The next 100 bring the total to 150, past the end.
    rig.fixture.loop.Advance(50);
    EXPECT_GT(mask.SizeDelta().y, folded.y);
    EXPECT_LT(mask.SizeDelta().y, preferred);
    rig.fixture.loop.Advance(100);
    EXPECT_FLOAT_EQ(mask.SizeDelta().y, preferred) << "the mask over 0.1 s";
    // The mask has its final size, but the layout needs a frame to take it up before the block's
    // height is measured.
    rig.fixture.loop.RunFrames(1);
    // Five rows with four gaps: the fixed rows add 56 + 64 + 72 + 72 = 264 and the gaps 4 * 12 =
    // 48, so the block is 312 taller than the mask.
    EXPECT_FLOAT_EQ(Platform::LayoutUtility::GetPreferredHeight(rig.column->Find("Description")->Transform()),
                    mask.SizeDelta().y + 56 + 64 + 72 + 72 + 4 * 12)
        << "the rows below follow the mask";

    more->onClick.Invoke();
    EXPECT_FALSE(description.IsDescriptionRevealed());
    rig.fixture.loop.Advance(150);
    EXPECT_FLOAT_EQ(mask.SizeDelta().y, folded.y);
    // Unfolding resizes the text at once; after folding, its height is checked only when the
    // animation is over.
    EXPECT_FLOAT_EQ(text->GetNode().Transform().SizeDelta().y, folded.y);

    // A dispose clears every row.
    description.Dispose();
    EXPECT_TRUE(tags.GenreTexts().empty());
    EXPECT_TRUE(tags.TagTexts().empty());
    EXPECT_EQ(text->GetText(), "");
}

TEST(ComicPageBannerPass, ThePassOnOfferAndItsPopup)
{
    BlocksRig rig;
    auto& banner = rig.Block<ComicPageBannerPass>();
    auto* text = rig.column->Find("BannerPass/Face/Text")->GetComponent<Platform::Text>();
    // The daily pass wins when both are on offer. A null text stands for "no pass", where the
    // banner hides.
    const struct {
        const char* name;
        bool daily;
        bool ad;
        Commerce::PassType type;
        const char* text;
    } cases[] = {
        {"both", true, true, Commerce::PassType::DailyPass, "daily_pass_free_ep num=0"},
        {"ad pass only", false, true, Commerce::PassType::AdPass, "ad_pass_free_ep num1=0 num2=0"},
        {"neither", false, false, Commerce::PassType::None, nullptr},
    };
    // Holds only default values, which is why the numbers in the expected texts are 0. What is on
    // offer comes from the fixture's access flags.
    auto access = std::make_shared<Protocol::ToonAccessData>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.fixture.access.dailyPass = c.daily;
        rig.fixture.access.adPass = c.ad;
        // Cleared for each case, so the comparison below proves that one click opens exactly one
        // popup.
        rig.passes.shown.clear();
        banner.Init(7, access);
        EXPECT_EQ(banner.PassType(), c.type);
        EXPECT_EQ(banner.GetNode().ActiveSelf(), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(text->GetText(), c.text);
        }
        // Invoking the handler directly works even on a hidden banner, so the last case checks
        // that the handler itself opens nothing when there is no pass.
        rig.column->Find("BannerPass/Face")->GetComponent<Platform::Button>()->onClick.Invoke();
        if (c.text) {
            EXPECT_EQ(rig.passes.shown, std::vector<Commerce::PassType>{c.type});
        } else {
            EXPECT_TRUE(rig.passes.shown.empty());
        }
    }
    // Without a record, and for a new record of the title.
    banner.Init(7, nullptr);
    EXPECT_FALSE(banner.GetNode().ActiveSelf());
    // Changing the flag alone does not refresh the banner; it looks again when an update arrives
    // for its title. Init with a null record still remembers title 7, since the update for 7
    // brings the banner up.
    rig.fixture.access.dailyPass = true;
    rig.fixture.access.OnToonAccessDataUpdated().Invoke(8, access);
    EXPECT_FALSE(banner.GetNode().ActiveSelf()) << "another title";
    rig.fixture.access.OnToonAccessDataUpdated().Invoke(7, access);
    EXPECT_TRUE(banner.GetNode().ActiveSelf());
}

TEST(ComicPagePreviewEpisodes, OneCellPerEpisodeWithACoverAndTheRestHidden)
{
    BlocksRig rig;
    auto& previews = rig.Block<ComicPagePreviewEpisodesView>();
    ASSERT_EQ(previews.Cells().size(), 5u);
    ToonPointer toon = rig.Toon(7, "comic");
    // With covers, an episode gets both kinds, named "e" and "w" plus its number, so the checks
    // can tell that the cell picked the vertical one.
    auto episode = [&](int number, bool withCover) {
        auto e = Testing::SeriesFixture::Episode(100 + number, number, toon);
        if (withCover)
            e->media = std::vector<Protocol::MediaResource>{Media("cover_vertical", "e" + std::to_string(number)),
                                                            Media("cover_horizontal", "w" + std::to_string(number))};
        return e;
    };
    // Lists the addresses of active cells in cell order. A placeholder that is still waiting
    // counts as an entry too, so the size gives the number of visible cells.
    auto shown = [&] {
        std::vector<std::string> urls;
        for (ComicEpisodePreviewCellView* cell : previews.Cells())
            if (cell->GetNode().ActiveSelf())
                urls.push_back(cell->Url());
        return urls;
    };
    for (int i = 0; i < 3; ++i)
        previews.AddIfNeed(i, episode(i + 1, true));
    // The five cells have indexes 0 to 4, so index 5 has no cell and the call must be ignored.
    previews.AddIfNeed(5, episode(6, true));
    EXPECT_EQ(shown().size(), 5u) << "placeholders until everything has loaded";
    // This call ends the loading state: until then unfilled cells stay visible as placeholders,
    // and afterwards only cells with a cover remain.
    previews.NotifyEverythingLoaded();
    EXPECT_EQ(shown(), (std::vector<std::string>{Picture("e1"), Picture("e2"), Picture("e3")}));
    EXPECT_EQ(previews.CoverUrls()[1], Picture("e2"));

    // A reset brings the placeholders back; an episode without covers leaves its cell hidden.
    previews.ResetPreviews();
    EXPECT_EQ(shown().size(), 5u);
    previews.AddIfNeed(0, episode(1, false));
    previews.AddIfNeed(1, episode(2, true));
    previews.NotifyEverythingLoaded();
    EXPECT_EQ(shown(), (std::vector<std::string>{Picture("e2")}));

    // No episodes at all: nothing shown.
    previews.ResetPreviews();
    previews.NotifyEverythingLoaded();
    EXPECT_TRUE(shown().empty());
}

TEST(ComicPreviewScreen, CentresTheTappedCoverAndDimsTheOthers)
{
    BlocksRig rig;
    auto& popup = *Platform::TemplateRegistry::Shared().Instantiate<ComicPreviewScreen>(
        "Screens/ComicPreviewScreen", &rig.fixture.root, true, rig.services);
    EXPECT_EQ(popup.AnalyticsScreenId(), "toon_preview_episode_page");
    // The index counts positions in the list as passed, including the empty address. That address
    // gets no panel, so four addresses give three panels and index 2 becomes panel 1.
    popup.Setup({Picture("e1"), "", Picture("e3"), Picture("e4")}, 2);
    UI::InfiniteCarousel& carousel = *popup.Carousel();
    ASSERT_EQ(carousel.PanelsCount(), 3);
    EXPECT_EQ(carousel.SelectedPanelIndex(), 1) << "the panel of the third address";
    EXPECT_FLOAT_EQ(carousel.Offset(), carousel.TargetOffset()) << "no animation";
    auto* selected = dynamic_cast<ComicPreviewEpisodeInfiniteCarouselPanel*>(carousel.Panels()[1]);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->LoadableImage()->Url(), Picture("e3"));
    // The alpha runs from 0.5 to 1 with the selection clamped to 0..1: 0.3 gives 0.65, -0.5 gives
    // 0.5 and 2 gives 1. Values outside the range must not dim or brighten a panel further.
    for (float s : {-0.5f, 0.0f, 0.3f, 1.0f, 2.0f}) {
        selected->SetSelected(s);
        EXPECT_FLOAT_EQ(selected->CanvasGroup()->Alpha(), 0.5f + 0.5f * std::clamp(s, 0.0f, 1.0f)) << s;
    }
}

// The framework creates a new object for each test, so the rig is fresh and call indexes start at
// 0 again.
class OtherFormatsTest : public ::testing::Test {
protected:
    ComicPageTryOtherFormatsView& View() { return rig.Block<ComicPageTryOtherFormatsView>(); }
    // Skips active elements that have no record yet, so placeholders are not mistaken for titles.
    std::vector<std::string> ShownTypes()
    {
        std::vector<std::string> types;
        for (OtherFormatElementView* element : View().Elements())
            if (element->GetNode().ActiveSelf() && element->ToonResource())
                types.push_back(element->ToonResource()->type);
        return types;
    }
    // Builds the back end's answer with one title per type, in the order given. The ids start at
    // 20, clear of the ids used for the page's own title, and the type doubles as the picture
    // name.
    static std::string Titles(const std::vector<std::string>& types)
    {
        std::string data;
        int id = 20;
        for (const std::string& type : types) {
            if (!data.empty())
                data += ",";
            data += R"({"id": )" + std::to_string(id++) + R"(, "type": ")" + type +
                    R"(", "media": [{"collection": "cover_horizontal", "url": ")" + Picture(type) + R"("}]})";
        }
        return R"({"data": [)" + data + "]}";
    }

    BlocksRig rig;
};

TEST_F(OtherFormatsTest, AShowListsItsOtherTypesAudioFirst)
{
    ToonPointer show = rig.Toon(7, "show");
    show->storyGroupId = "sg-1";
    View().Setup(show);
    ASSERT_EQ(rig.client.calls.size(), 1u);
    EXPECT_EQ(rig.client.calls[0].url, "/v2/stories/sg-1/toons?filter[type]=comic,novel,audio&include=media");
    EXPECT_EQ(View().Elements().size(), 3u);
    rig.client.Answer(0, 200, Titles({"comic", "podcast", "novel", "audio"}));
    rig.fixture.loop.RunFrames(2);
    // The order is the view's, not the answer's: comic, podcast, novel, audio come in, and audio,
    // novel, comic are shown. The podcast gets no element.
    EXPECT_EQ(ShownTypes(), (std::vector<std::string>{"audio", "novel", "comic"}));
    EXPECT_TRUE(View().GetNode().ActiveSelf());
    OtherFormatElementView& first = *View().Elements()[0];
    EXPECT_EQ(first.Url(), Picture("audio"));

    // Fewer titles than elements: the rest hide; a language change looks the group up again.
    rig.fixture.texts.OnLanguageChanged().Invoke("ru");
    ASSERT_EQ(rig.client.calls.size(), 2u);
    rig.client.Answer(1, 200, Titles({"comic"}));
    rig.fixture.loop.RunFrames(2);
    EXPECT_EQ(ShownTypes(), (std::vector<std::string>{"comic"}));
}

TEST_F(OtherFormatsTest, TheFilterLeavesOutTheTitlesOwnType)
{
    // The values act as bit flags: comic 1, novel 2, show 4, audio 8, together 15. A title's own
    // bit is taken out, so a show gives 15 - 4 = 11, matching the comic, novel and audio of the
    // request above. A podcast has no bit of its own and keeps all four.
    const struct {
        const char* type;
        int filter;
    } cases[] = {{"comic", 14}, {"novel", 13}, {"show", 11}, {"audio", 7}, {"podcast", 15}};
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(ComicPageTryOtherFormatsView::OtherTypesFilter(*rig.Toon(1, c.type))), c.filter)
            << c.type;
    }
}

TEST_F(OtherFormatsTest, NoStoryGroupHidesTheBlockAndAFailureIsLogged)
{
    // This record has no story group, so there is nothing to look up: no request is made and the
    // block hides at once.
    View().Setup(rig.Toon(7, "comic"));
    EXPECT_TRUE(rig.client.calls.empty());
    EXPECT_FALSE(View().GetNode().ActiveSelf());

    ToonPointer comic = rig.Toon(8, "comic");
    comic->storyGroupId = "missing";
    View().Setup(comic);
    ASSERT_EQ(rig.client.calls.size(), 1u);
    rig.client.Fail(0, 404, "Not found");
    rig.fixture.loop.RunFrames(2);
    const auto lines = rig.fixture.errors.On("ComicPageTryOtherFormatsView");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Unable to add to other formats view! Reason: ", 0), 0u) << lines[0];
    // The placeholders stay, so the block shows them.
    EXPECT_TRUE(View().GetNode().ActiveSelf());

    // A newer set-up supersedes the lookup in flight without a word.
    comic->storyGroupId = "sg-2";
    // This lookup is left unanswered and the null set-up replaces it. The single log line counted
    // below is still the one from the 404, so being superseded is not treated as a failure.
    View().Setup(comic);
    View().Setup(nullptr);
    rig.fixture.loop.RunFrames(2);
    EXPECT_EQ(rig.fixture.errors.On("ComicPageTryOtherFormatsView").size(), 1u);
    EXPECT_FALSE(View().GetNode().ActiveSelf());
}

} // namespace
} // namespace Orvane::Series
