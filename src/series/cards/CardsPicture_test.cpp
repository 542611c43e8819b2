/*
 * Draws the cards on one 1080 by 1920 sheet with a software renderer and compares the frame with a
 * stored reference picture. Each episode card type fills a column of five states, and a title card
 * takes the free space at the lower right. The texts come from the program's own localization file
 * and the time from the fixture's manual clock, so a change of wording, layout or colour shows up
 * as a difference in the picture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/SdlRenderer.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/core/json/JsonMapper.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/screens/UILayers.h"
#include "src/series/SeriesFixture_testsupport.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/cards/ItemCardEpisodeAudio.h"
#include "src/series/cards/ItemCardEpisodeComic.h"
#include "src/series/cards/ItemCardEpisodeNovel.h"
#include "src/series/cards/ItemCardToon.h"

namespace Orvane::Series {
namespace {

// The phone canvas at one pixel per unit.
constexpr int W = 1080;
constexpr int H = 1920;

std::string BuiltInTexts()
{
    // The path starts at the source directory, so the test doesn't depend on where it is run. A
    // file that can't be opened gives an empty string.
    std::ifstream in(std::string(QUILLORA_SOURCE_DIR) + "/resources/Localization/localization.json");
    return {std::istreambuf_iterator<char>(in), {}};
}

class CardsPictureTest : public ::testing::Test {
protected:
    // The screen size is global, so the destructor resets it for the tests that follow.
    CardsPictureTest() { Platform::Screen::SetSize(W, H); }
    ~CardsPictureTest() override { Platform::Screen::Reset(); }

    // A card at half size, its top left at (x, y) canvas units from the sheet's top left.
    template <class T>
    T& Place(std::string_view path, float x, float y)
    {
        T& card = f.Make<T>(path);
        Platform::RectTransform& rect = card.GetNode().Transform();
        // This replaces the top-centre anchoring from CardRoot, so that x and y count from the
        // sheet's corner; y is negated because up is positive.
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({0, 1});
        rect.SetPivot({0, 1});
        rect.SetAnchoredPosition({x, -y});
        // At half scale an episode card covers 516 by 110. Columns at 16 and 548 therefore leave
        // 16 units between and beside them, and rows 124 apart leave gaps of 14.
        rect.SetLocalScale({0.5f, 0.5f, 1});
        return card;
    }

    // The five states down one column, with what each shows besides its state.
    template <class T>
    void Column(std::string_view path, const std::string& type, float x, int toonId)
    {
        using S = ItemCardEpisodeComicState;
        const S states[] = {S::None, S::InProgress, S::Completed, S::Closed, S::DailyPass};
        auto toon = Testing::SeriesFixture::Toon(toonId, type);
        auto record = std::make_shared<Protocol::ToonAccessData>();
        record->episodePrice = 10;
        for (int i = 0; i < 5; ++i) {
            T& card = Place<T>(path, x, 24.0f + 124.0f * static_cast<float>(i));
            auto episode = Testing::SeriesFixture::Episode(toonId * 10 + i, i + 1, toon);
            if (i == 0)
                episode->releasedAt = static_cast<int>(Testing::ManualClock::NowUnix - 3600);
            // Each card gets another length, from 300 to 600 seconds in steps of 75. The audio
            // cards show it as their description, from 05:00 to 10:00.
            episode->metadata = std::make_shared<EpisodeMetaData>(Json::JsonMapper::FromJson<EpisodeMetaData>(
                R"({"audioDurations": [{"locale": "en", "max_position": )" + std::to_string(300 + 75 * i) + "}]}"));
            card.SetDataOrNull(episode);
            f.access.dailyPass = states[i] == S::DailyPass;
            card.SetToonAccessData(record);
            // 51 hours are two days and three hours, counted from the fixture's clock, so the
            // countdown reads the same on every run.
            const DateTime passEnd = states[i] == S::DailyPass ? f.clock.now + TimeSpan::FromHours(51) : DateTime();
            card.SetState(states[i], passEnd, states[i] == S::Completed ? 100.0f : 45.0f);
            card.SetSelected(states[i] == S::InProgress);
        }
        // The last state is the daily pass, so without this the flag would stay on for whatever is
        // built next.
        f.access.dailyPass = false;
    }

    // The order of these members matters: the manager is made by the harness and the fixture holds
    // a plain pointer to the manager. Destruction runs the other way round, so the fixture goes
    // first.
    Localization::Testing::LocalizationHarness harness{BuiltInTexts()};
    std::unique_ptr<Localization::LocalizationManager> texts = harness.MakeManager(Platform::SystemLanguage::English);
    Testing::SeriesFixture f{texts.get()};
};

// Comic, novel and audio cards in the five states (the in-progress one selected, the daily-pass
// one counting down, the closed one naming its price), and a next-title card.
TEST_F(CardsPictureTest, TheCardsInEveryState)
{
    // The root is off while the canvas and background are added, so both are in place when it
    // comes on.
    f.root.SetActive(false);
    UILayers::AddCanvas(f.root);
    f.root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.94f, 0.94f, 0.96f, 1));
    f.root.SetActive(true);
    Column<ItemCardEpisodeComic>(CardTemplates::ItemCardEpisodeComic, "comic", 16, 5);
    Column<ItemCardEpisodeNovel>(CardTemplates::ItemCardEpisodeNovel, "novel", 548, 6);
    Column<ItemCardEpisodeAudio>(CardTemplates::ItemCardEpisodeAudio, "audio", 16, 7);
    // The audio column goes below the comic one.
    for (const auto& child : f.root.Children())
        if (child->Name() == "ItemCardEpisodeAudio") {
            // The first audio card moves from 24 to 684, below the comic column's end at 630 and
            // level with the title card.
            Platform::RectTransform& rect = child->Transform();
            rect.SetAnchoredPosition({rect.AnchoredPosition().x, rect.AnchoredPosition().y - 660});
        }
    auto& toon = Place<ItemCardToon>(CardTemplates::ItemCardToon, 548, 684);
    auto next = Testing::SeriesFixture::Toon(8, "novel");
    next->title = "The Lantern Keeper";
    next->description = "A novel about a harbour that never sleeps.";
    toon.SetDataOrNull(next);

    auto renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(f.loop, *renderer, options);
    // Past the state fades.
    f.loop.Advance(500);
    f.loop.RunFrames(2);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    // The sizes are checked first because the comparison reads the frame as W by H pixels.
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, W, H, std::string(QUILLORA_SOURCE_DIR) + "/src/series/cards/CardsPicture_reference.png", "CardsPicture");
}

} // namespace
} // namespace Orvane::Series
