/*
 * Plays the viewer on the layer that BuildVideoControlLayer makes: it fires clicks, toggles and
 * pointer events on the built nodes, then reads the outcome from texts, sliders, rectangles and
 * the calls recorded by the player and screen doubles. The first test wires the layer by hand, and
 * the others start from the BuiltLayerTest fixture. Nodes are found by path, so renaming one in
 * the builder breaks the tests that look it up. Where a change needs frames or time, the test
 * moves the rig's loop itself before it checks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/di/Container.h"
#include "platform/input/PointerEventData.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "src/media/video/VideoModelRig_testsupport.h"
#include "src/media/video/controls/ControlLayerRig_testsupport.h"
#include "src/media/video/controls/VideoControlsTemplate.h"
#include "src/media/video/controls/VideoPlayerControl.h"
#include "src/media/video/controls/VideoSliderEventTrigger.h"
#include "src/media/video/controls/SubtitlesView.h"
#include "src/reader/screen/ReadPageSettingsPanelTemplate.h"
#include "src/reader/settings/ReadPageOverlayOption.h"
#include "src/reader/settings/ReadPageOverlaySectionFoldout.h"
#include "src/ui/helpers/PointerClickHelper.h"
#include "tests/doubles/VideoScreenDouble.h"

namespace Orvane::Media {
namespace {

// Goes through the whole wiring without the fixture, in the order a screen needs it: build,
// construct, hand over the player, activate, then use.
TEST(VideoControlsTemplateTest, TheBuiltLayerOpensOnATapScrubsOnADragAndShowsTheCue)
{
    Testing::VideoModelRig rig;
    ASSERT_TRUE(rig.Build(102, Testing::VideoModelRig::Video(std::nullopt)));
    rig.Watch(1, 100.0);
    Platform::Scene scene{rig.loop()};
    Platform::Node& root = scene.CreateNode("Screen");
    // The root stays inactive until the control has its manager and both views have their player,
    // so activation finds them already wired.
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
    // Dropping the calls made during setup means the seek found below can only come from the drag.
    rig.player.calls.clear();
    // The pointer event carries no position, so the slider's value stands in for the finger: 0.5
    // of a length of 100 gives the expected "SeekFast 50".
    parts.overlaySlider->SetValueWithoutNotify(0.5f);
    Platform::PointerEventData event;
    trigger->OnPointerDown(event);
    trigger->OnDrag(event);
    trigger->OnDrag(event);
    trigger->OnPointerUp(event);
    EXPECT_THAT(rig.player.calls, ::testing::Contains("SeekFast 50"));
    // Scrubbing must not leave the video paused once the finger is lifted.
    EXPECT_TRUE(rig.player.IsPlaying());

    rig.player.SetCue("First cue");
    Platform::Node* text = root.Find("ControlLayer/Subtitles/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<Platform::Text>()->GetText(), "First cue");
}

// Gives each test a freshly built layer, with short names for the parts of the rig it uses.
class BuiltLayerTest : public ::testing::Test {
protected:
    // ASSERT_TRUE returns from the function and so cannot be used in a constructor. A failed build
    // is therefore recorded here, but the test body still runs.
    BuiltLayerTest() { EXPECT_TRUE(built.Build()); }

    Platform::Node& Part(const std::string& path) const { return built.Part(path); }
    std::string TextOf(const std::string& path) const { return built.TextOf(path); }
    void OpenOverlay() { built.OpenOverlay(); }
    void TapCloseZone() { built.TapCloseZone(); }
    // The path must name a node that carries the foldout, as the result is dereferenced without a
    // null check.
    Reader::ReadPageOverlaySectionFoldout& Section(const std::string& path) const
    {
        return *Part(path).GetComponent<Reader::ReadPageOverlaySectionFoldout>();
    }

    // Must stay the first member: the references below bind to its parts, and members are
    // initialised in order of declaration. Being references, they also show what Build() changes
    // afterwards.
    Testing::ControlLayerRig built;
    Testing::VideoModelRig& rig = built.rig;
    Testing::VideoScreenDouble& screen = built.screen;
    VideoControlLayer& layer = built.layer;
};

TEST_F(BuiltLayerTest, TheHeaderNamesTheEpisodeTheButtonsTheNeighboursAndNextMovesTheScreenAndClosesTheOverlay)
{
    OpenOverlay();
    ASSERT_TRUE(layer.control->IsOverlayOpened());
    EXPECT_EQ(TextOf("ToonTitle"), "Night Shift");
    EXPECT_EQ(TextOf("EpisodeNumber"), "Episode 2");
    EXPECT_EQ(TextOf("EpisodeTitle"), "Episode 2");
    EXPECT_EQ(TextOf("PreviousEpisode/Label"), "Episode 1");
    EXPECT_EQ(TextOf("NextEpisode/Label"), "Episode 3");
    EXPECT_EQ(TextOf("AllEpisodes/Label"), "Episodes");

    Part("NextEpisode").GetComponent<Platform::Button>()->onClick.Invoke();
    rig.loop().Advance(400);
    // ElementsAre matches the full list, so a second move or any other recorded screen call fails
    // the test too.
    EXPECT_THAT(screen.calls, ::testing::ElementsAre("SelectNext"));
    EXPECT_FALSE(layer.control->IsOverlayOpened());
}

TEST_F(BuiltLayerTest, TheOverlaysSliderShowsThePositionButNotWhileTheViewerDragsIt)
{
    OpenOverlay();
    const VideoPlayerControl::Parts& parts = layer.control->GetParts();
    // The rig's position is 30 of 100, hence 0.3.
    EXPECT_FLOAT_EQ(parts.overlaySlider->Value(), 0.3f);

    auto* trigger = parts.overlaySlider->GetNode().GetComponent<VideoSliderEventTrigger>();
    Platform::PointerEventData event;
    // The dragged place, 0.8, is far from both the old position, 0.3, and the coming one, 0.4, so
    // an overwrite by either would show.
    parts.overlaySlider->SetValueWithoutNotify(0.8f);
    trigger->OnPointerDown(event);
    trigger->OnDrag(event);
    trigger->OnDrag(event);
    // Without a drag in progress the last check would prove nothing, so the test stops here.
    ASSERT_TRUE(layer.control->IsHoveringOverTimeline());
    // The position moves on under the finger (the seek lands on a key frame elsewhere).
    rig.player.SeekFast(40.0);
    rig.loop().RunFrames(1);
    // The thin bar moving to 40 / 100 = 0.4 proves that the frame did refresh positions. Otherwise
    // the overlay's slider could keep 0.8 merely because nothing was updated.
    EXPECT_FLOAT_EQ(parts.regularProgressSlider->Value(), 0.4f);
    EXPECT_FLOAT_EQ(parts.overlaySlider->Value(), 0.8f) << "the finger's place stays";
}

TEST_F(BuiltLayerTest, TheOneAllEpisodesButtonSavesThePositionAndOpensOneDrawer)
{
    OpenOverlay();
    auto* allEpisodes = Part("AllEpisodes").GetComponent<Platform::Button>();
    allEpisodes->onClick.Invoke();
    rig.loop().RunFrames(2);
    // Position 30 is the same one the slider test sees as 0.3, and it must be saved exactly once.
    EXPECT_EQ(rig.Count("current_position=30"), 1);
    EXPECT_THAT(rig.screens.created, ::testing::ElementsAre("AllEpisodesShowsBottomDrawerScreen"));
    EXPECT_FALSE(allEpisodes->Interactable()) << "a second quick tap reaches nothing";
}

TEST_F(BuiltLayerTest, TheOptionsShowTheProvidersValuesAndAPickedQualityClosesTheDropDown)
{
    OpenOverlay();
    Part("OptionsToggle").GetComponent<Platform::Toggle>()->SetIsOn(true);
    rig.loop().Advance(300);
    ASSERT_TRUE(Part("OptionsDropdown").ActiveSelf());
    EXPECT_EQ(TextOf("OptionsDropdown/Container/SpeedSection/Header/Value"), "1");
    EXPECT_EQ(TextOf("OptionsDropdown/Container/QualitySection/Header/Value"), "Auto");

    // The first tap beside it closes the drop-down only, the second the overlay.
    TapCloseZone();
    EXPECT_FALSE(Part("OptionsDropdown").ActiveSelf());
    EXPECT_TRUE(layer.control->IsOverlayOpened());
    TapCloseZone();
    EXPECT_FALSE(layer.control->IsOverlayOpened());

    OpenOverlay();
    Part("OptionsToggle").GetComponent<Platform::Toggle>()->SetIsOn(true);
    rig.loop().Advance(300);
    Reader::ReadPageOverlaySectionFoldout& quality = Section("OptionsDropdown/Container/QualitySection");
    Part("OptionsDropdown/Container/QualitySection/Header").GetComponent<Platform::Toggle>()->SetIsOn(true);
    rig.loop().Advance(400);
    // Stops the test if the list has another size, since the pick below relies on index 1 existing
    // and being the 540 wide variant.
    ASSERT_EQ(quality.Options().size(), 3u);
    quality.Options().at(1)->Toggle()->SetIsOn(true);
    rig.loop().Advance(400);
    EXPECT_EQ(rig.player.SelectedVariant().width, 540);
    EXPECT_FALSE(Part("OptionsDropdown").ActiveSelf()) << "the provider closes through the control";
    EXPECT_TRUE(layer.control->IsOverlayOpened());
}

TEST_F(BuiltLayerTest, TheSubtitlesDropDownReplacesTheOptionsAndATapBesideItClosesIt)
{
    OpenOverlay();
    Part("OptionsToggle").GetComponent<Platform::Toggle>()->SetIsOn(true);
    rig.loop().Advance(300);
    Part("SubtitlesToggle").GetComponent<Platform::Toggle>()->SetIsOn(true);
    rig.loop().Advance(300);
    // The options were never switched off here, so opening the subtitles must have closed them.
    EXPECT_FALSE(Part("OptionsDropdown").ActiveSelf());
    ASSERT_TRUE(Part("SubtitlesDropdown").ActiveSelf());
    EXPECT_EQ(TextOf("SubtitlesDropdown/Container/AudioSection/Header/Title"), "Audio");
    EXPECT_EQ(TextOf("SubtitlesDropdown/Container/SubtitlesSection/Header/Title"), "Subtitles");

    // This drop-down has its own background to catch the tap, unlike the options test, which goes
    // through the overlay's close zone.
    Part("SubtitlesDropdown/Background").GetComponent<UI::PointerClickHelper>()->OnPointerClick().Invoke();
    rig.loop().Advance(300);
    EXPECT_FALSE(Part("SubtitlesDropdown").ActiveSelf());
    // The toggle has to go off with its drop-down, or the two would disagree and the next tap
    // would switch it off instead of opening the list.
    EXPECT_FALSE(Part("SubtitlesToggle").GetComponent<Platform::Toggle>()->IsOn());
    EXPECT_TRUE(layer.control->IsOverlayOpened());
}

// Edges count as inside and there is no tolerance: against an outer range of 0 to 100, an inner 0
// to 100 passes and 0 to 100.1 fails.
bool Inside(const Platform::Rect& inner, const Platform::Rect& outer)
{
    return inner.XMin() >= outer.XMin() && inner.YMin() >= outer.YMin() && inner.XMax() <= outer.XMax() &&
           inner.YMax() <= outer.YMax();
}

// Covers a short cue, one long word that can only be broken inside itself, and two long words with
// a space between them.
TEST_F(BuiltLayerTest, ACueOfAnyLengthWrapsInsideItsBoxAndStaysOnTheScreen)
{
    Platform::Node& subtitles = *built.root.Find("ControlLayer/Subtitles");
    auto& text = *subtitles.Find("Text")->GetComponent<Platform::Text>();
    auto& background = *subtitles.Find("Background")->GetComponent<Platform::Image>();
    const Platform::Rect screenRect = built.root.Transform().GetWorldRect();
    const struct {
        std::string cue;
        // Expected for two things at once: the text is truncated, and it takes more than one line.
        bool cut;
    } cases[] = {{"First cue", false},
                 {std::string(2000, 'w'), true},
                 {std::string(1000, 'a') + " " + std::string(1000, 'b'), true}};
    for (const auto& [cue, cut] : cases) {
        rig.player.SetCue(cue);
        // The rectangles and the layout are read only after these frames, so that they belong to
        // the new cue and not to the previous one.
        rig.loop().RunFrames(2);
        const Platform::Rect world = text.Transform().GetWorldRect();
        const Platform::Rect band = subtitles.Transform().GetWorldRect();
        EXPECT_TRUE(Inside(world, screenRect)) << cue.size();
        EXPECT_TRUE(Inside(background.Transform().GetWorldRect(), screenRect)) << cue.size();
        // Checked across only: the text may be taller than the subtitles node, and the screen
        // check above limits its height.
        EXPECT_TRUE(world.XMin() >= band.XMin() && world.XMax() <= band.XMax()) << cue.size();
        const Platform::Rect box = text.Transform().GetRect();
        const Platform::TextLayout& layout = text.Layout();
        // With no lines the loop below would pass without checking anything. A failure here ends
        // the whole test, so later cues are not tried.
        ASSERT_FALSE(layout.lines.empty()) << cue.size();
        EXPECT_EQ(layout.truncated, cut) << cue.size();
        EXPECT_EQ(layout.lines.size() > 1, cut) << cue.size();
        for (const Platform::TextLine& line : layout.lines) {
            // Box space, y up from the rectangle's top edge: every line lies within the rectangle.
            EXPECT_GE(line.x, 0.0f);
            // The half unit here and below allows for rounding in the layout.
            EXPECT_LE(line.x + line.width, box.width + 0.5f) << cue.size();
            EXPECT_LE(line.top, 0.5f) << cue.size();
            // Line tops run from 0 downwards into negative numbers. In a box 80 high, a line with
            // top -40 and height 40 ends at -80 and passes, while the next one would end at -120,
            // below the limit of -80.5.
            EXPECT_GE(line.top - line.height, -box.height - 0.5f) << cue.size();
        }
    }
}

} // namespace
} // namespace Orvane::Media
