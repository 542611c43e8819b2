/*
 * Checks how a show in the featured carousel turns its selection value into preview playback and
 * mask height. A fixture builds one item in a real scene, with a recorder in place of the video
 * preview. The recorder logs the calls and keeps a playing flag and a focus value, which the tests
 * also set by hand to put the item in a given state. Selections are applied directly, while the
 * last test runs frames of a manual loop to reach the item's per-frame update.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "src/backend/records/ToonResource.h"
#include "src/discovery/home/HomeTabToonsCarousel.h"
#include "src/media/IVideoPreviewView.h"

namespace Orvane::Discovery::ShowsCarouselTests {
namespace {

// Keeps the calls a carousel item makes on its preview.
class PreviewViewRecorder final : public IVideoPreviewView {
public:
    // A null toon is logged as -1, so a test can tell a setup with no show from no setup at all.
    void Setup(const Protocol::ToonResource* toon) override { setups.push_back(toon ? toon->id : -1); }
    void PlayVideo(bool instant) override
    {
        plays.push_back(instant);
        playing = true;
    }
    void StopVideo(bool instant) override
    {
        stops.push_back(instant);
        playing = false;
    }
    bool IsPlaying() const override { return playing; }
    // An empty value means that the focus is unknown. The cases below expect the item to play
    // then, and to hold back only on an explicit false.
    std::optional<bool> ScreenHasFocus() const override { return focus; }
    void SetPlacementId(std::string) override { }
    Platform::Event<bool>& OnVideoStateChanged() override { return state; }

    std::vector<int> setups;
    std::vector<bool> plays;
    std::vector<bool> stops;
    bool playing = false;
    std::optional<bool> focus;
    Platform::Event<bool> state;
};

struct ShowsItem {
    ShowsItem()
    {
        Platform::Node& node = scene.CreateNode("Item");
        node.Transform().SetSizeDelta({560, 600});
        Platform::Node& mask = node.CreateChild("Mask");
        mask.Transform().SetAnchorMin({0, 0.5f});
        mask.Transform().SetAnchorMax({1, 0.5f});
        maskRect = &mask.Transform();
        item = &node.AddComponent<HomeTabShowsCarouselItem>();
        HomeTabToonsCarouselItem::Parts parts;
        parts.maskContainer = maskRect;
        parts.focusedHeight = 0;
        // The heights are offsets from the item's own 600: 0 leaves the mask at 600 and -100
        // shrinks it to 500. The other parts stay null, so the tested calls must cope without a
        // cover, button or texts.
        parts.unfocusedHeight = -100;
        item->SetParts(parts);
        item->SetVideoPreviewView(&preview);
    }

    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::Scene scene{loop};
    PreviewViewRecorder preview;
    Platform::RectTransform* maskRect = nullptr;
    HomeTabShowsCarouselItem* item = nullptr;
};

TEST(HomeTabShowsCarouselItemTest, SetToonSetsThePreviewUpForTheShowOrNone)
{
    ShowsItem fixture;
    auto show = std::make_shared<Protocol::ToonResource>();
    show->id = 21;
    fixture.item->SetToon(show);
    fixture.item->SetToon(nullptr);
    EXPECT_EQ(fixture.preview.setups, (std::vector<int>{21, -1}));
}

TEST(HomeTabShowsCarouselItemTest, OnlyTheCentredShowPlaysAndTheMaskFollowsTheItemsOwnHeight)
{
    struct Case {
        float selected;
        std::optional<bool> focus;
        bool wasPlaying;
        bool playing; // after the selection
        float maskHeight; // the item is 600 high
    };
    // The expected height is 500 + 100 * selected, with a negative selection held at 0. So 0.95
    // gives 595, 0.2 gives 520 and -1 gives 500.
    const Case cases[] = {
        {1.0f, std::nullopt, false, true, 600},   {0.95f, true, false, true, 595},
        {0.9f, std::nullopt, false, false, 590}, // the threshold itself does not play
        {0.9f, std::nullopt, true, false, 590}, // and stops a playing one
        {0.2f, std::nullopt, true, false, 520},   {1.0f, false, false, false, 600}, // its screen has no focus
        {-1.0f, std::nullopt, false, false, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " playing " << c.wasPlaying);
        ShowsItem fixture;
        fixture.preview.focus = c.focus;
        fixture.preview.playing = c.wasPlaying;
        fixture.item->SetSelected(c.selected);
        EXPECT_EQ(fixture.preview.playing, c.playing);
        EXPECT_FLOAT_EQ(fixture.maskRect->GetRect().height, c.maskHeight);
        if (c.playing) {
            EXPECT_EQ(fixture.preview.plays, std::vector<bool>{false}) << "the selection asks without hurry";
        }
        if (c.wasPlaying && !c.playing) {
            EXPECT_EQ(fixture.preview.stops, std::vector<bool>{false}) << "it fades out";
        }
    }
}

TEST(HomeTabShowsCarouselItemTest, ACentredShowStoppedFromOutsidePlaysAgainAtOnceOnTheNextFrame)
{
    ShowsItem fixture;
    fixture.item->SetSelected(1.0f);
    fixture.preview.StopVideo(true);
    // Drops the call logged by the selection, so the next check sees only what the frame itself
    // asks for.
    fixture.preview.plays.clear();
    fixture.loop.RunFrame();
    EXPECT_EQ(fixture.preview.plays, std::vector<bool>{true});
    fixture.preview.focus = false;
    fixture.preview.StopVideo(true);
    fixture.loop.RunFrame();
    EXPECT_FALSE(fixture.preview.playing) << "not while its screen has no focus";
}

} // namespace
} // namespace Orvane::Discovery::ShowsCarouselTests
