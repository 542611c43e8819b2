#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/input/PointerEventData.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "src/media/video/VideoModelRig_testsupport.h"
#include "src/media/video/controls/VideoControlsTemplate.h"
#include "src/media/video/controls/VideoPlayerControl.h"
#include "src/media/video/controls/VideoSliderEventTrigger.h"
#include "src/media/video/controls/SubtitlesView.h"
#include "tests/doubles/VideoScreenDouble.h"

namespace Orvane::Media {
namespace {

TEST(VideoControlsTemplateTest, TheBuiltLayerOpensOnATapScrubsOnADragAndShowsTheCue)
{
    Testing::VideoModelRig rig;
    ASSERT_TRUE(rig.Build(102, Testing::VideoModelRig::Video(std::nullopt)));
    rig.Watch(1, 100.0);
    Platform::Scene scene{rig.loop()};
    Platform::Node& root = scene.CreateNode("Screen");
    root.SetActive(false);
    Testing::VideoScreenDouble screen;
    const VideoControlLayer layer = BuildVideoControlLayer(root, &screen);
    layer.control->Construct(*rig.manager);
    layer.control->SetMediaPlayer(&rig.player);
    layer.subtitles->SetInitialPlayer(&rig.player);
    root.SetActive(true);
    rig.loop().RunFrames(2);

    Platform::Node* openZone = root.Find("ControlLayer/OpenOverlayZone");
    ASSERT_NE(openZone, nullptr);
    openZone->GetComponent<Platform::Button>()->onClick.Invoke();
    rig.loop().Advance(400);
    EXPECT_TRUE(layer.control->IsOverlayOpened());

    const VideoPlayerControl::Parts& parts = layer.control->GetParts();
    auto* trigger = parts.overlaySlider->GetNode().GetComponent<VideoSliderEventTrigger>();
    ASSERT_NE(trigger, nullptr);
    rig.player.calls.clear();
    parts.overlaySlider->SetValueWithoutNotify(0.5f);
    Platform::PointerEventData event;
    trigger->OnPointerDown(event);
    trigger->OnDrag(event);
    trigger->OnDrag(event);
    trigger->OnPointerUp(event);
    EXPECT_THAT(rig.player.calls, ::testing::Contains("SeekFast 50"));
    EXPECT_TRUE(rig.player.IsPlaying());

    rig.player.SetCue("First cue");
    Platform::Node* text = root.Find("ControlLayer/Subtitles/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<Platform::Text>()->GetText(), "First cue");
}

} // namespace
} // namespace Orvane::Media
