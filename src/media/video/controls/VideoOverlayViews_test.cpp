/*
 * Runs the overlay's header view and the subtitles view against a test player and checks what they
 * show. The fixture holds a model rig with a small text dictionary and a scene driven by the rig's
 * loop. Each test creates an inactive node, wires the view's parts by hand, activates the node and
 * runs frames; only then does it drive the toggle or the player and read the widgets back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/media/video/VideoModelRig_testsupport.h"
#include "src/media/video/controls/SubtitlesView.h"
#include "src/media/video/controls/VideoPlayToggle.h"
#include "src/media/video/controls/VideoScreenOverlayView.h"
#include "tests/doubles/BotPanelViewDouble.h"

namespace Orvane::Media {
namespace {

std::string NumberTexts()
{
    return R"({"timestamp": 1, "localizationDictionary": {"en": {"episode_number": "Episode ${num}"}, "ru": {}}})";
}

class OverlayViewsTest : public ::testing::Test {
protected:
    OverlayViewsTest()
    {
        EXPECT_TRUE(rig.Build(102, Testing::VideoModelRig::Video(std::nullopt)));
        rig.Watch(1);
    }

    // Members are built in declaration order and destroyed in reverse, so the rig has to stand
    // before the scene, which takes its loop.
    Testing::VideoModelRig rig{Platform::SystemLanguage::English, NumberTexts()};
    Platform::Scene scene{rig.loop()};
};

TEST_F(OverlayViewsTest, TheHeaderNamesTheEpisodeByNumberPassesTheStoryToTheBotsAndItsToggleFollowsThePlayer)
{
    Platform::Node& node = scene.CreateNode("Header");
    // Kept inactive until the parts and the model are set, so the view is not enabled half wired.
    node.SetActive(false);
    auto& view = node.AddComponent<VideoScreenOverlayView>();
    Community::Testing::BotPanelViewDouble bots;
    VideoScreenOverlayView::Parts parts;
    parts.episodeNumberTitle = &node.CreateChild("Number").AddComponent<Platform::Text>();
    parts.botPanelView = &bots;
    parts.playToggle = &node.CreateChild("Toggle").AddComponent<VideoPlayToggle>();
    view.SetParts(parts);
    view.Construct(*rig.manager, &rig.screens, rig.localization.get());
    node.SetActive(true);
    rig.loop().RunFrames(1);
    EXPECT_EQ(parts.episodeNumberTitle->GetText(), "Episode 2");

    auto toon = Testing::VideoModelRig::Toon();
    toon->storyGroupId = "story-7";
    view.SetToonResource(toon);
    // ElementsAre also fails on a second entry, so the story must reach the bots exactly once.
    EXPECT_THAT(bots.inits, ::testing::ElementsAre("story-7/shows_watch"));

    ASSERT_FALSE(rig.player.IsPlaying());
    for (const bool reported : {true, false, true}) {
        // Whatever value the toggle reports, the player's own state decides.
        const bool wasPlaying = rig.player.IsPlaying();
        // SetIsOn ignores a value the toggle already holds, so the opposite is set silently first
        // and the next line is sure to raise the event. From a stopped player the three passes
        // expect playing, stopped, playing.
        parts.playToggle->SetIsOnWithoutNotify(!reported);
        parts.playToggle->SetIsOn(reported);
        EXPECT_EQ(rig.player.IsPlaying(), !wasPlaying) << reported;
    }
}

TEST_F(OverlayViewsTest, TheCueShowsOnItsBackgroundAnEmptyCueHidesItAndClosingClearsTheText)
{
    Platform::Node& node = scene.CreateNode("Subtitles");
    node.SetActive(false);
    auto& view = node.AddComponent<SubtitlesView>();
    auto& background = node.CreateChild("Background").AddComponent<Platform::Image>();
    auto& text = node.CreateChild("Text").AddComponent<Platform::Text>();
    text.Transform().SetSizeDelta({300.0f, 40.0f});
    view.SetParts(&text, &background);
    view.SetInitialPlayer(&rig.player);
    node.SetActive(true);
    rig.loop().RunFrames(2);
    ASSERT_EQ(view.Player(), &rig.player);

    rig.player.SetCue("First cue");
    EXPECT_EQ(text.GetText(), "First cue");
    EXPECT_TRUE(background.Enabled());
    EXPECT_EQ(background.Transform().SizeDelta().x, 300.0f + 2 * SubtitlesView::DefaultHorizontalPadding);
    EXPECT_EQ(background.Transform().SizeDelta().y, 40.0f + 2 * SubtitlesView::DefaultVerticalPadding);

    rig.player.SetCue("");
    EXPECT_FALSE(background.Enabled());
    rig.player.SetCue("Second cue");
    // Closed while a cue is showing, so the empty text below comes from closing and not from the
    // earlier empty cue.
    rig.player.CloseMedia();
    EXPECT_EQ(text.GetText(), "");
    EXPECT_FALSE(background.Enabled());
}

} // namespace
} // namespace Orvane::Media
