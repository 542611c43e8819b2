/*
 * Tests the reader's rows from end to end: heights, binding, themes, picture loading with retries,
 * the no-connection popup and the handover of pictures across a reload. A typical test sets
 * content and perhaps a fault rule, calls Reload, waits for the slices and then reads the cells,
 * the server's request log and the count of all-loaded signals. Closing the popup starts a retry,
 * so tests that close it wait again before they check. Row sizes are chosen so that simple sums
 * tell which rows fit on the 400 x 800 screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/reader/ReadPageThemeApplier.h"
#include "src/reader/cells/ReadPageEpisodeTitleView.h"
#include "src/reader/cells/ReadPageParagraphView.h"
#include "src/reader/cells/ReadPageSafeAreaIndentView.h"
#include "src/reader/cells/ReadPageSlice.h"
#include "src/reader/cells/ReaderCellsFixture_testsupport.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::Reader::Testing {
namespace {

using Type = ReadPageViewModelType;
using State = ReadPageSlice::State;

class ReaderCellsTest : public ::testing::Test, public ReaderCellsFixture {
protected:
    // Counts the load watch's signals and the no-connection popups it opened.
    ReaderCellsTest()
    {
        // The base class has already built the handler, and no rows have been loaded yet, so the
        // count starts before the first signal. As a member of the derived class the subscription
        // ends before the fixture destroys the handler.
        allLoaded = loadHandler->OnAllSlicesLoaded().Subscribe([this] { ++allLoadedCount; });
    }
    // Counts screens by type name over the whole stack, so a second popup under the top one would
    // be noticed as well.
    int OpenPopups() const
    {
        int count = 0;
        for (const BaseScreen* screen : t.screens.Screens())
            count += screen->TypeName() == "UniversalPopup";
        return count;
    }
    void ClosePopup()
    {
        BaseScreen* top = t.screens.GetTopScreen();
        ASSERT_TRUE(top != nullptr && top->TypeName() == "UniversalPopup");
        // Closing is what makes the load watch reload the failed slices, so the slices may be
        // loading again when this returns.
        top->CloseScreen(true);
        t.loop.RunFrames(2);
    }

    int allLoadedCount = 0;
    Platform::Subscription allLoaded;
};

// Heights are asked straight from the factory, with no rows in the list. A slice scales to the
// list's width: 800 x 1600 at 400 wide gives 1600 * 400 / 800 = 800, while 400 x 300 keeps its
// 300. Index 9 was never set, so its size is zero and the row becomes a 400 square.
TEST_F(ReaderCellsTest, RowHeightsFollowTheContentTheSafeAreaAndTheTemplates)
{
    SetSlices(100, {{800, 1600}, {400, 300}});
    source.items[{101, 0}] = {"A paragraph.", Platform::Vector2(400, 123.5f)};
    factory->PrepareForReload();
    ASSERT_FLOAT_EQ(factory->ScreenWidth(), 400.0f);
    const struct {
        ReadPageViewModel row;
        Platform::Rect safeArea;
        float expected;
    } cases[] = {
        {{Type::PageSlice, 100, 0}, {0, 0, 400, 800}, 800.0f}, // drawn at the list's width
        {{Type::PageSlice, 100, 1}, {0, 0, 400, 800}, 300.0f},
        {{Type::PageSlice, 100, 9}, {0, 0, 400, 800}, 400.0f}, // a slice of unknown size is square
        {{Type::Paragraph, 101, 0}, {0, 0, 400, 800}, 123.5f},
        {{Type::SafeAreaIndent, 0, 0}, {0, 0, 400, 800}, 120.0f},
        {{Type::SafeAreaIndent, 0, 0}, {0, 34, 400, 766}, 74.0f},
        {{Type::EpisodeTitle, 100, 0}, {0, 0, 400, 800}, ReadPageCellTemplates::EpisodeTitleHeight},
        {{Type::Separator, 0, 0}, {0, 0, 400, 800}, ReadPageCellTemplates::SeparatorHeight},
        {{Type::FreeCoins, 0, 0}, {0, 0, 400, 800}, 0.0f}, // no template
    };
    for (const auto& c : cases) {
        // The safe area is changed while the factory is in use, so the indent has to be worked out
        // anew at each call: 120 for the full screen, 74 for the area that starts at 34.
        Platform::Screen::SetSafeArea(c.safeArea);
        EXPECT_FLOAT_EQ(factory->GetHeight(c.row), c.expected)
            << static_cast<int>(c.row.Type()) << " " << c.row.ContentIndex() << " safe area " << c.safeArea.y;
    }
}

// The first row is 800 tall and fills the screen exactly, so the second starts at 800, just
// outside, and gets no cell.
TEST_F(ReaderCellsTest, ASliceRowOf800By1600IsAsTallAsTheScreenIsWideTimesTwoInTheList)
{
    SetSlices(100, {{800, 1600}, {800, 1600}});
    Reload(SliceRows(100, 2));
    ReadPageSlice* first = SliceAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->Transform().GetRect().height, 800.0f);
    EXPECT_FLOAT_EQ(first->Transform().GetRect().width, 400.0f);
    EXPECT_EQ(first->ViewModelId(), (ReadPageViewModelId{Type::PageSlice, 100, 0}));
    EXPECT_EQ(first->Url(), SliceUrl("e100s0", 800, 1600));
    EXPECT_EQ(SliceAt(1), nullptr) << "the second slice starts below the screen";
}

TEST_F(ReaderCellsTest, ASliceOfUnknownSizeIsSquareUntilItsPictureGivesItsSizeThenItsRowIsResized)
{
    // Named "odd_1600.webp", the address tells only a height; the picture is 800 x 1600.
    source.items[{100, 0}] = {SliceUrl("e100s0", 800, 1600), Platform::Vector2(0, 1600)};
    // This neighbour's size is known, so it must cause no relayout of its own; its position shows
    // when the row above grows.
    source.items[{100, 1}] = {SliceUrl("e100s1", 400, 300), Platform::Vector2(400, 300)};
    int relayouts = 0;
    // What the reader screen does on the signal: the rows laid out again where they are.
    const Platform::Subscription relayout = factory->OnRowHeightsChanged().Subscribe([this, &relayouts] {
        ++relayouts;
        // Keeps the current scroll position. The second binding must not signal again, or the
        // relayouts would repeat without end.
        Reload(delegate.rows, scroller->NormalizedScrollPosition());
    });
    Reload(SliceRows(100, 2));
    ASSERT_NE(SliceAt(0), nullptr);
    EXPECT_FLOAT_EQ(SliceAt(0)->Transform().GetRect().height, 400.0f) << "square while the picture loads";
    EXPECT_FLOAT_EQ(scroller->GetScrollPositionForDataIndex(1), 400.0f);

    ASSERT_TRUE(WaitForSlices());
    // Leaves time for the height signal and the relayout that follow the finished picture before
    // the counts are read.
    t.loop.RunFrames(2);
    ASSERT_EQ(SliceAt(0)->LoadingState(), State::Success);
    EXPECT_EQ(relayouts, 1) << "one relayout for the picture, none for the slice whose size was known";
    EXPECT_FLOAT_EQ(factory->GetHeight({Type::PageSlice, 100, 0}), 800.0f);
    EXPECT_FLOAT_EQ(SliceAt(0)->Transform().GetRect().height, 800.0f);
    // The row grew from 400 to 800 when the picture turned out to be 800 x 1600, and the next row
    // moved down with it.
    EXPECT_FLOAT_EQ(scroller->GetScrollPositionForDataIndex(1), 800.0f);
    EXPECT_FLOAT_EQ(factory->GetHeight({Type::PageSlice, 100, 1}), 300.0f);

    EXPECT_EQ(std::count_if(t.errors.begin(), t.errors.end(),
                            [](const std::string& e) { return e.find("Slice size is unknown") != std::string::npos; }),
              1)
        << "reported once for the episode";

    // Bound again (a reload hands the same picture back), the row keeps its size and asks nothing more.
    Reload(delegate.rows);
    ASSERT_TRUE(WaitForSlices());
    t.loop.RunFrames(2);
    EXPECT_EQ(relayouts, 1);
    EXPECT_FLOAT_EQ(SliceAt(0)->Transform().GetRect().height, 800.0f);
}

// Rows without a template have no height, so the slice at index 1 still starts at position 0 and
// the rows around it do no harm to the layout.
TEST_F(ReaderCellsTest, ARowTypeWithoutATemplateIsAnEmptyRowAndTheListGoesOn)
{
    SetSlices(100, {{800, 1600}});
    Reload({{Type::FreeCoins, 100, 0}, {Type::PageSlice, 100, 0}, {Type::FreeCoins, 100, 0}});
    ASSERT_NE(SliceAt(1), nullptr);
    EXPECT_FLOAT_EQ(scroller->GetScrollPositionForDataIndex(1), 0.0f);
    // Asks the factory directly, past the list, to add more bindings of the same type; the error
    // count below must still be one.
    for (int i = 0; i < 2; ++i) {
        Platform::RecyclingScrollerCellView& empty = factory->GetCellView(*scroller, {Type::FreeCoins, 100, 0}, false);
        EXPECT_EQ(empty.CellIdentifier(), ReadPageCellTemplates::Empty);
    }
    EXPECT_EQ(std::count_if(
                  t.errors.begin(), t.errors.end(),
                  [](const std::string& e) { return e.find("Unable to find a cell template") != std::string::npos; }),
              1)
        << "reported once, not at every binding";
}

// The flags in delegate.themed follow the row index, so row 1 is themed and row 2 is not, though
// both are paragraphs of the same episode. The title takes row 0, which is why a paragraph's
// content index is its row index minus one.
TEST_F(ReaderCellsTest, CellsAreBoundToTheirRowsAndTheirThemeFollowsTheRow)
{
    source.items[{100, 0}] = {"First paragraph.", Platform::Vector2(400, 100)};
    source.items[{100, 1}] = {"Second paragraph.", Platform::Vector2(400, 100)};
    settings.SetThemeType(ReadPageThemeType::WhiteTheme);
    delegate.themed = {false, true, false};
    Reload({{Type::EpisodeTitle, 100, 0}, {Type::Paragraph, 100, 0}, {Type::Paragraph, 100, 1}});

    auto* title = dynamic_cast<ReadPageEpisodeTitleView*>(scroller->GetCellViewAtDataIndex(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Title()->TextComponent()->GetText(), "episode_num num=1");
    EXPECT_EQ(title->ViewModelType(), Type::EpisodeTitle);

    struct Expected {
        int dataIndex;
        std::string text;
        bool themed;
    };
    for (const Expected& e : {Expected{1, "First paragraph.", true}, Expected{2, "Second paragraph.", false}}) {
        auto* paragraph = dynamic_cast<ReadPageParagraphView*>(scroller->GetCellViewAtDataIndex(e.dataIndex));
        ASSERT_NE(paragraph, nullptr) << e.dataIndex;
        EXPECT_EQ(paragraph->Text()->GetText(), e.text);
        EXPECT_EQ(paragraph->ViewModelId(), (ReadPageViewModelId{Type::Paragraph, 100, e.dataIndex - 1}));
        EXPECT_EQ(paragraph->GetNode().GetComponent<ReadPageThemeApplier>()->Enabled(), e.themed) << e.dataIndex;
        EXPECT_EQ(paragraph->Text()->GetColor(), e.themed ? settings.Theme().textColor : themes.DefaultTheme.textColor)
            << e.dataIndex;
    }
    // Guards the colour checks above: if both themes had the same text colour, they would pass
    // without showing anything.
    ASSERT_NE(settings.Theme().textColor, themes.DefaultTheme.textColor);

    // The same cells bound the other way round switch their appliers with the rows.
    delegate.themed = {false, false, true};
    Reload(delegate.rows);
    // Cells may be reused for other rows, so an applier left on or off from the last binding would
    // show up here.
    for (int i : {1, 2})
        EXPECT_EQ(scroller->GetCellViewAtDataIndex(i)->GetNode().GetComponent<ReadPageThemeApplier>()->Enabled(),
                  i == 2);
}

// A heading only takes the number of an episode the wrapper has loaded. Asked for the third
// episode, it keeps "num=1"; once the second is appended, the same call changes it to "num=2".
TEST_F(ReaderCellsTest, AnEpisodeHeadingOfAnEpisodeNotLoadedKeepsItsText)
{
    Reload({{Type::EpisodeTitle, 100, 0}});
    auto* title = dynamic_cast<ReadPageEpisodeTitleView*>(scroller->GetCellViewAtDataIndex(0));
    ASSERT_NE(title, nullptr);
    title->Refresh(toon->episodes->at(2)->id); // in the title, not loaded
    EXPECT_EQ(title->Title()->TextComponent()->GetText(), "episode_num num=1");
    wrapper.AppendLoadedEpisode(toon->episodes->at(1)->id);
    title->Refresh(toon->episodes->at(1)->id);
    EXPECT_EQ(title->Title()->TextComponent()->GetText(), "episode_num num=2");
}

// The label localizes itself when it wakes and again at a language change. KeyTexts gives the same
// text in any language, so a number lost on the way would be the only difference seen.
TEST_F(ReaderCellsTest, AnEpisodeHeadingKeepsItsNumberOnceAwakeAndAcrossALanguageChange)
{
    wrapper.AppendLoadedEpisode(toon->episodes->at(1)->id);
    Reload({{Type::EpisodeTitle, 100, 0}});
    auto* title = dynamic_cast<ReadPageEpisodeTitleView*>(scroller->GetCellViewAtDataIndex(0));
    ASSERT_NE(title, nullptr);
    t.loop.RunFrames(1); // the label wakes and localizes on its own
    EXPECT_EQ(title->Title()->TextComponent()->GetText(), "episode_num num=1");
    texts.SetLanguage("de");
    EXPECT_EQ(title->Title()->TextComponent()->GetText(), "episode_num num=1");
    // Bound to another episode, the label keeps the new number on the next change.
    title->Refresh(toon->episodes->at(1)->id);
    texts.SetLanguage("en");
    EXPECT_EQ(title->Title()->TextComponent()->GetText(), "episode_num num=2");
}

TEST_F(ReaderCellsTest, ParagraphsTakeTheReaderTypographyAndFollowItsChanges)
{
    source.items[{100, 0}] = {"Some words.", Platform::Vector2(400, 100)};
    // Changed before the row is bound, so the size differs from the template's own and the checks
    // can tell which of the two the paragraph uses.
    settings.IncreaseFontSize();
    Reload({{Type::Paragraph, 100, 0}});
    t.loop.RunFrames(1);
    auto* paragraph = dynamic_cast<ReadPageParagraphView*>(scroller->GetCellViewAtDataIndex(0));
    ASSERT_NE(paragraph, nullptr);
    const TextSettings& look = ReadPageCellTemplates::ParagraphTextSettings();
    EXPECT_FLOAT_EQ(paragraph->Text()->FontSize(), settings.FontSize());
    EXPECT_NE(settings.FontSize(), look._fontSize);
    EXPECT_FLOAT_EQ(paragraph->Text()->LineSpacing(), settings.LineSpacing());
    EXPECT_EQ(paragraph->Text()->Margin(), look._margin);

    // No reload follows these changes: the paragraph already on screen has to take them up by
    // itself.
    settings.IncreaseLineSpacing();
    settings.DecreaseFontSize();
    settings.DecreaseFontSize();
    EXPECT_FLOAT_EQ(paragraph->Text()->FontSize(), settings.FontSize());
    EXPECT_FLOAT_EQ(paragraph->Text()->LineSpacing(), settings.LineSpacing());
}

// Counts requests against the number of 404 answers. Two failures leave the third try to succeed;
// three use up all tries, and with ten the slice still stops after three requests.
TEST_F(ReaderCellsTest, ASliceIsTriedThreeTimesInAll)
{
    const struct {
        int failures; // answers of 404 before the real picture
        State expected;
        int requests;
    } cases[] = {{0, State::Success, 1}, {2, State::Success, 3}, {3, State::Error, 3}, {10, State::Error, 3}};
    int round = 0;
    for (const auto& c : cases) {
        ++round;
        // A new name for each round keeps the last round's faults and logged requests out of this
        // one.
        const std::string name = "try" + std::to_string(round);
        source.items[{100, 0}] = {SliceUrl(name, 400, 400), Platform::Vector2(400, 400)};
        if (c.failures > 0)
            AddFault({{"path", SlicePath(name, 400, 400)}, {"status", 404}, {"times", c.failures}});
        allLoadedCount = 0;
        // All rounds use the same row, episode 100 index 0. The rebuild event clears the retried
        // rows, so the fourth round can open a popup although that row was retried after the
        // third.
        Reload(SliceRows(100, 1));
        ASSERT_TRUE(WaitForSlices()) << c.failures;
        EXPECT_EQ(SliceAt(0)->LoadingState(), c.expected) << c.failures;
        EXPECT_EQ(Requests(SlicePath(name, 400, 400)), c.requests) << c.failures;
        EXPECT_EQ(allLoadedCount, 1) << c.failures;
        EXPECT_EQ(OpenPopups(), c.expected == State::Error ? 1 : 0) << c.failures;
        if (OpenPopups() != 0) {
            // Three failures have used up the first rule, so without this one the retry would
            // succeed. It keeps the slice failing, and the next round starts with no popup open.
            AddFault({{"path", SlicePath(name, 400, 400)}, {"status", 404}});
            ClosePopup();
            ASSERT_TRUE(WaitForSlices());
        }
    }
}

// Each 800 x 500 slice is 250 tall on screen, so all three fit in 750 of the 800 and load
// together. Only the middle one fails, which lets the test tell a retry of the failed slice from a
// reload of all.
TEST_F(ReaderCellsTest, OnePopupForFailedSlicesAndClosingItRetriesOnlyThoseThatFailed)
{
    SetSlices(100, {{800, 500}, {800, 500}, {800, 500}});
    const std::string failing = SlicePath("e100s1", 800, 500);
    // Without "times" the rule goes on answering 404, through the first three tries and the retry
    // after the popup.
    AddFault({{"path", failing}, {"status", 404}});
    Reload(SliceRows(100, 3));
    ASSERT_NE(SliceAt(2), nullptr) << "three slices on screen";
    ASSERT_TRUE(WaitForSlices());
    EXPECT_EQ(SliceAt(0)->LoadingState(), State::Success);
    EXPECT_EQ(SliceAt(1)->LoadingState(), State::Error);
    EXPECT_EQ(SliceAt(2)->LoadingState(), State::Success);
    EXPECT_EQ(allLoadedCount, 1) << "once every slice on screen finished";
    EXPECT_EQ(OpenPopups(), 1);
    EXPECT_TRUE(loadHandler->IsErrorPopupOpened());

    ClearRequests();
    ClosePopup();
    ASSERT_TRUE(WaitForSlices());
    // The retry is a full new load with its own three tries; the log was cleared, so the first
    // three are not in it.
    EXPECT_EQ(Requests(failing), 3);
    EXPECT_EQ(Requests(SlicePath("e100s0", 800, 500)), 0);
    EXPECT_EQ(Requests(SlicePath("e100s2", 800, 500)), 0);
    EXPECT_EQ(allLoadedCount, 2);
    // The same slice failing again does not trap the reader in popup after popup.
    EXPECT_EQ(OpenPopups(), 0);
    EXPECT_FALSE(loadHandler->IsErrorPopupOpened());
    // Asking by hand evaluates the same failed state again, and the retried row must still keep
    // the popup away.
    loadHandler->CheckIfAllSlicesLoaded();
    EXPECT_EQ(OpenPopups(), 0);

    // Once the user drags the list, a new failure may ask again.
    input.Drag({200, 300}, {200, 340}, 4);
    // The drag emptied the retried rows, so this failure counts as new. The reload is needed
    // because the drag alone evaluates nothing.
    SliceAt(1)->Reload();
    ASSERT_TRUE(WaitForSlices());
    EXPECT_EQ(OpenPopups(), 1);
}

// The row has the same id before and after the second Reload, so only the clearing of the retried
// rows by the rebuild event can explain the new popup.
TEST_F(ReaderCellsTest, RebuiltRowsOfAReopenAskAgainForSlicesThatFailedBefore)
{
    SetSlices(100, {{800, 500}});
    AddFault({{"path", SlicePath("e100s0", 800, 500)}, {"status", 404}});
    Reload(SliceRows(100, 1));
    ASSERT_TRUE(WaitForSlices());
    ClosePopup();
    ASSERT_TRUE(WaitForSlices());
    // Makes sure the failed retry opened nothing, so the popup counted at the end comes from the
    // second Reload.
    ASSERT_EQ(OpenPopups(), 0);

    Reload(SliceRows(100, 1));
    ASSERT_TRUE(WaitForSlices());
    EXPECT_EQ(OpenPopups(), 1);
}

TEST_F(ReaderCellsTest, TheLoadWatchWaitsForTheListAndEndsAtOnceWithoutSlices)
{
    // With no slice known and no rebuild heard of, the handler stays silent rather than report an
    // empty list as loaded.
    loadHandler->CheckIfAllSlicesLoaded();
    EXPECT_EQ(allLoadedCount, 0) << "nothing is known before the list is filled";

    // A comic episode without any slice row: nothing is left to load.
    Reload({{Type::EpisodeTitle, 100, 0}, {Type::Separator, 100, 0}});
    loadHandler->CheckIfAllSlicesLoaded();
    // One signal comes from the rebuild event inside Reload and the other from the call just
    // above.
    EXPECT_EQ(allLoadedCount, 2);
    EXPECT_EQ(loadHandler->TrackedSlicesCount(), 0u);
    EXPECT_EQ(OpenPopups(), 0);
}

// Appends an episode above the rows on screen, in the steps that keep pictures: park them, swap
// the rows, reload at the shifted position, then release what was not taken back. Slices 1 to 3
// must come out with the very same sprites and no new request.
TEST_F(ReaderCellsTest, AnAppendHandsTheVisiblePicturesOverWithoutDownloadingThemAgain)
{
    // Rows 250 tall; from 300 the screen shows slices 1 to 4, and slice 4 cannot load.
    SetSlices(100, std::vector<std::pair<int, int>>(6, {800, 500}));
    SetSlices(99, {{800, 500}, {800, 500}});
    AddFault({{"path", SlicePath("e100s4", 800, 500)}, {"status", 404}});
    Reload(SliceRows(100, 6));
    // The screen now covers 300 to 1100. Row 1 spans 250 to 500 and row 4 spans 1000 to 1250, so
    // both are partly visible.
    scroller->SetScrollPosition(300.0f);
    t.loop.RunFrames(1);
    ASSERT_TRUE(WaitForSlices());
    ClosePopup();
    ASSERT_TRUE(WaitForSlices());
    // Holds the sprites so they can be compared later. A held pointer doesn't keep a sprite from
    // being destroyed, so IsAlive is checked as well.
    std::map<int, std::shared_ptr<Platform::Sprite>> shown;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(SliceAt(i)->LoadingState(), State::Success) << i;
        shown[i] = SliceAt(i)->Image()->Sprite();
    }
    ASSERT_EQ(SliceAt(4)->LoadingState(), State::Error);
    ClearRequests();

    // The previous episode lands above; the rows on screen stay where they were.
    factory->OnBeforeScrollerReloadForAutoUnlock();
    std::vector<ReadPageViewModel> rows = SliceRows(99, 2);
    for (const ReadPageViewModel& row : SliceRows(100, 6))
        rows.push_back(row);
    delegate.rows = rows;
    factory->PrepareForReload();
    // The position is a share of the scrollable length. Two new rows add 500 to the old 300, and
    // eight rows less one screen leave 2000 - 800 = 1200, so the value is 800 / 1200.
    scroller->ReloadData((300.0f + 2 * 250.0f) / (8 * 250.0f - 800.0f));
    ASSERT_FLOAT_EQ(scroller->ScrollPosition(), 800.0f);
    factory->OnAfterScrollerReloadForAutoUnlock();
    // Raised by hand because this test does not go through Reload. By now the cells hold their
    // handed-over pictures, so the load watch sees them as loaded.
    scrollerDataUpdated.Invoke();
    t.loop.RunFrames(2);

    for (int i = 1; i <= 3; ++i) {
        // Two rows were put in front, so slice i of episode 100 now sits at index i + 2.
        ReadPageSlice* slice = SliceAt(i + 2);
        ASSERT_NE(slice, nullptr);
        EXPECT_EQ(slice->ViewModelId(), (ReadPageViewModelId{Type::PageSlice, 100, i}));
        EXPECT_EQ(slice->Image()->Sprite(), shown[i]) << i;
        EXPECT_TRUE(Platform::IsAlive(shown[i])) << i;
        EXPECT_EQ(slice->LoadingState(), State::Success) << i;
    }
    EXPECT_EQ(factory->ParkedTexturesCount(), 0u);
    ASSERT_TRUE(WaitForSlices());
    // Slice 4 is left out, since it never loaded and has no picture to hand over.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Requests(SlicePath("e100s" + std::to_string(i), 800, 500)), 0) << i;
}

// The counterpart of the append: no new row wants the parked pictures, so the closing step has to
// destroy both the sprite and its texture.
TEST_F(ReaderCellsTest, PicturesParkedForRowsNoCellShowsAreDestroyed)
{
    SetSlices(100, {{800, 500}, {800, 500}});
    SetSlices(101, {{800, 2000}});
    Reload(SliceRows(100, 2));
    ASSERT_TRUE(WaitForSlices());
    // Both pointers are held so that their destroyed state can still be read after the factory has
    // let go of them.
    const std::shared_ptr<Platform::Sprite> first = SliceAt(0)->Image()->Sprite();
    const std::shared_ptr<Platform::Texture2D> texture = first->GetTexture();

    // Rows replaced by another episode's: nothing shows the old slices afterwards.
    factory->OnBeforeScrollerReloadForAutoUnlock();
    delegate.rows = SliceRows(101, 1);
    factory->PrepareForReload();
    scroller->ReloadData(0.0f);
    factory->OnAfterScrollerReloadForAutoUnlock();
    EXPECT_EQ(factory->ParkedTexturesCount(), 0u);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_TRUE(texture->IsDestroyed());
    ASSERT_TRUE(WaitForSlices());
    EXPECT_EQ(SliceAt(0)->LoadingState(), State::Success);
    // The new slice's own picture must survive; only the parked ones were to go.
    EXPECT_TRUE(Platform::IsAlive(SliceAt(0)->Image()->Sprite()));
}

} // namespace
} // namespace Orvane::Reader::Testing
