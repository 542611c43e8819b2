/*
 * Draws the reader into memory with a software renderer and judges the pixels: against reference
 * pictures, by the contrast of the episode heading, and by how many frames an idle reader costs.
 * The fixture builds its own reader rig on the running app's loop and services, next to a
 * presenter that captures frames from the same loop. A test opens the first episode of a comic or
 * novel, waits for its pictures, and then captures a frame.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "src/core/localization/LocalizationManager.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/ui/ContentLoaderPool.h"

#include "platform/render/SdlRenderer.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"
#include "src/reader/ReadPageTheme.h"
#include "src/reader/cells/ReadPageEpisodeTitleView.h"
#include "src/reader/cells/ReadPageSlice.h"
#include "src/core/localization/TextLocalizer.h"
#include "platform/ui/Text.h"
#include "src/reader/screen/ReaderScreenRig_testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orvane::E2e {
namespace {

// The rig, the renderer and the frame checks share this size. At four bytes a pixel a frame holds
// 360 * 640 * 4 = 921600 bytes.
constexpr int W = 360;
constexpr int H = 640;

// Swallows the events the reader sends, since these tests look only at pictures. The using
// declaration keeps the base class's other SendEvent overloads visible, which the override would
// otherwise hide.
class NoEvents final : public Analytics::IAnalyticsController {
public:
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>&) override
    {
    }
};

// WCAG relative luminance of an sRGB pixel.
double Luminance(const std::uint8_t* pixel)
{
    // Dark values use the straight part of the curve and the rest the power part: 10 / 255 is
    // about 0.0392 and is divided by 12.92, while 11 / 255 is about 0.0431 and goes through pow.
    auto channel = [](std::uint8_t value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(pixel[0]) + 0.7152 * channel(pixel[1]) + 0.0722 * channel(pixel[2]);
}

// The order of the two pixels does not matter, because the lighter one goes on top of the
// fraction. Black and white give 1.05 / 0.05 = 21, and equal colours give 1, the lowest result
// possible.
double Contrast(const std::uint8_t* a, const std::uint8_t* b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The reader on a phone-sized headless screen laid out in the app's canvas units, drawn once
// its first screenful is in.
class ReaderPictureTest : public E2eTest {
protected:
    void SetUp() override
    {
        // Signing in comes first, because the rig takes its client, profile and storage from the
        // run. The presenter comes last, as it needs both the run's loop and the renderer.
        StartSignedIn();
        rig = std::make_unique<Reader::Testing::ReaderRig>(
            run->loop, run->Client(), run->Get<Localization::LocalizationManager>(),
            run->Get<StorageSystem::AccountSpecificStorage>(), run->Profile(), run->Profile(), events,
            run->Get<UI::ContentLoaderPool>(), nullptr, W, H, nullptr, Reader::Testing::ReaderRig::Units::Phone);
        renderer = Platform::SdlRenderer::Software(W, H);
        Platform::FramePresenter::Options options;
        options.followScreen = true;
        presenter = std::make_unique<Platform::FramePresenter>(run->loop, *renderer, options);
    }
    void TearDown() override
    {
        // The presenter goes before the rig, and both go before the base fixture's tear-down,
        // because they were built on the run's loop. The renderer is a member and outlives the
        // presenter that refers to it.
        presenter.reset();
        rig.reset();
        E2eTest::TearDown();
    }

    // The first episode of the catalogue's first title of the type, open and settled.
    bool OpenFirstEpisodeOf(const std::string& type)
    {
        auto request = std::make_shared<Protocol::ListPublishedToonsRequest>();
        request->typeFilter = Protocol::ToonTypeFlags::All;
        request->includeFlags = Protocol::ToonIncludeFlags::Episodes;
        request->perPage = 50;
        auto sending = request->SendAsync(run->Client());
        EXPECT_TRUE(run->WaitFor(sending) && sending.IsCompletedSuccessfully());
        std::shared_ptr<Protocol::ToonResource> toon;
        // Titles without episodes are passed over, so front() below has something to return. Only
        // the first 50 titles are looked at.
        for (const auto& t : *sending.GetResult()->data)
            if (t->type == type && t->episodes && !t->episodes->empty()) {
                toon = t;
                break;
            }
        // An ASSERT macro cannot be used in a function that returns a value, so the failure is
        // recorded here and the plain check below leaves the function.
        EXPECT_NE(toon, nullptr);
        if (!toon)
            return false;
        rig->Manager().OpenOrUpdateAsync(toon->id, toon->episodes->front()->id, false);
        // The episode counts as settled when the screen exists, loading has ended, the blocker is
        // gone and each active slice has its picture. A slice that fails never meets this, so the
        // wait fails instead of a picture with a gap being compared. A list without slice cells
        // passes the loop at once.
        return run->WaitUntil([&] {
            if (!rig->Screen() || rig->Manager().IsLoading() || rig->Blocked())
                return false;
            for (auto* cell : rig->Screen()->Scroller()->ActiveCellViews())
                if (auto* slice = dynamic_cast<Reader::ReadPageSlice*>(cell);
                    slice && slice->LoadingState() != Reader::ReadPageSlice::State::Success)
                    return false;
            return true;
        });
    }

    // Lets the run settle before capturing, so that changes made just before the call are in the
    // picture. The frame is stored row by row from the top.
    std::vector<std::uint8_t> Draw()
    {
        run->Settle();
        int w = 0, h = 0;
        std::vector<std::uint8_t> frame = presenter->Capture(w, h);
        EXPECT_EQ(w, W);
        EXPECT_EQ(h, H);
        return frame;
    }

    std::vector<std::uint8_t> DrawFirstEpisodeOf(const std::string& type)
    {
        EXPECT_TRUE(OpenFirstEpisodeOf(type));
        return Draw();
    }

    // Returns the first heading among the active cells, or null if the list currently holds none.
    // It needs an open screen.
    Reader::ReadPageEpisodeTitleView* Heading() const
    {
        for (auto* cell : rig->Screen()->Scroller()->ActiveCellViews())
            if (auto* heading = dynamic_cast<Reader::ReadPageEpisodeTitleView*>(cell))
                return heading;
        return nullptr;
    }

    // The pixel rows wholly inside a rectangle in world units (the screen's pixels, origin
    // bottom left), counted from the top of the frame: first and one past the last.
    static std::pair<int, int> RowsOf(const Platform::Rect& rect)
    {
        // World y counts from the bottom and rows from the top, so the rectangle is flipped.
        // Rounding goes inwards to leave out rows that are only partly covered: y 500.5 with
        // height 99.25 spans 40.25 to 139.5 and gives {41, 139}, that is rows 41 to 138. Clamping
        // keeps a rectangle beyond the screen from indexing outside the frame.
        return {std::clamp(static_cast<int>(std::ceil(H - rect.y - rect.height)), 0, H),
                std::clamp(static_cast<int>(std::floor(H - rect.y)), 0, H)};
    }

    // The strongest contrast between the heading's drawn ink and its backdrop, taken at the
    // row's left edge where the centred text never reaches, below the title bar.
    double HeadingContrast(const std::vector<std::uint8_t>& frame) const
    {
        Reader::ReadPageEpisodeTitleView* heading = Heading();
        Platform::Node* bar = rig->Screen()->GetNode().FindInChildren("TitleBar");
        if (!heading || !bar)
            return 0.0;
        auto [top, bottom] = RowsOf(heading->Transform().GetWorldRect());
        // The title bar may cover the upper part of the heading, and its own ink must not be
        // measured, so the rows start below it. If nothing is left, the result is 0, which fails a
        // contrast check.
        top = std::max(top, RowsOf(bar->Transform().GetWorldRect()).second);
        if (top >= bottom)
            return 0.0;
        // Four bytes a pixel, row after row: x 2, y 5 starts at byte (5 * 360 + 2) * 4 = 7208.
        auto at = [&](int x, int y) { return &frame[(static_cast<std::size_t>(y) * W + x) * 4]; };
        const std::uint8_t* backdrop = at(2, (top + bottom) / 2);
        // Starts from the lowest contrast there is. The maximum is taken because the edges of
        // letters blend into the backdrop and would pull an average down.
        double best = 1.0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < W; ++x)
                best = std::max(best, Contrast(at(x, y), backdrop));
        return best;
    }

    NoEvents events;
    std::unique_ptr<Reader::Testing::ReaderRig> rig;
    std::unique_ptr<Platform::SdlRenderer> renderer;
    std::unique_ptr<Platform::FramePresenter> presenter;
};

TEST_F(ReaderPictureTest, AComicEpisode)
{
    const std::vector<std::uint8_t> frame = DrawFirstEpisodeOf("comic");
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(W) * H * 4);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, W, H, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/ReaderComicPicture_reference.png",
        "ReaderComicPicture");
}

TEST_F(ReaderPictureTest, ANovelChapter)
{
    const std::vector<std::uint8_t> frame = DrawFirstEpisodeOf("novel");
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(W) * H * 4);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, W, H, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/ReaderNovelPicture_reference.png",
        "ReaderNovelPicture");
}

// A reader at rest is not drawn again: the frames after the first show the same picture.
TEST_F(ReaderPictureTest, AnIdleReaderIsDrawnOnce)
{
    for (const std::string type : {"comic", "novel"}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(OpenFirstEpisodeOf(type));
        // This first capture brings the picture up to date, so the count taken next starts from a
        // reader at rest. One more drawn frame is tolerated over the 120 that follow.
        Draw();
        const std::uint64_t before = presenter->DrawnFrames();
        run->loop.RunFrames(120);
        EXPECT_LE(presenter->DrawnFrames() - before, 1u);
    }
}

// The heading says which episode it is and reads on its page whichever theme the reader has:
// a comic's rows keep the default look, a novel's heading takes the theme.
TEST_F(ReaderPictureTest, TheEpisodeHeadingShowsItsNumberAndReadsUnderEitherTheme)
{
    using Theme = Reader::ReadPageThemeType;
    for (const std::string type : {"comic", "novel"}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(OpenFirstEpisodeOf(type));
        // Black comes twice so that the switch back from white is tested as well as the switch to
        // it.
        for (Theme theme : {Theme::BlackTheme, Theme::WhiteTheme, Theme::BlackTheme}) {
            SCOPED_TRACE(static_cast<int>(theme));
            rig->novelSettings.SetThemeType(theme);
            const std::vector<std::uint8_t> frame = Draw();
            ASSERT_EQ(frame.size(), static_cast<std::size_t>(W) * H * 4);
            Reader::ReadPageEpisodeTitleView* heading = Heading();
            ASSERT_NE(heading, nullptr);
            EXPECT_EQ(heading->Title()->TextComponent()->GetText(), "Episode 1");
            EXPECT_GE(HeadingContrast(frame), 4.5);
        }
        // Closes this reader and runs two frames before the next type opens, so that the novel
        // does not open over the comic's screen.
        rig->Screen()->CloseScreen(true);
        run->loop.RunFrames(2);
    }
}

} // namespace
} // namespace Orvane::E2e
