#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/di/Container.h"
#include "platform/input/PointerEventData.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "src/media/video/VideoModelRig_testsupport.h"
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

// The layer as the screen's template builds it, injected from the app's services, over the
// middle episode of show 21 playing 100 s at 30 s, with two quality variants and English
// subtitles. The option rows come from the reader's stored row.
class BuiltLayerTest : public ::testing::Test {
protected:
    static std::string Texts()
    {
        return R"({"timestamp": 1, "localizationDictionary": {"en": {"toggle_off": "Off", "language_en": "English",)"
               R"( "watch_menu_quality_auto": "Auto", "episode_number": "Episode ${num}", "episodes": "Episodes"}}})";
    }

    BuiltLayerTest()
    {
        Reader::ReadPageSettingsPanelTemplate::Register(Platform::TemplateRegistry::Shared());
        EXPECT_TRUE(rig.Build(
            102, Testing::VideoModelRig::Video(nlohmann::json{{"en", "English"}}, nlohmann::json{{"en", "English"}})));
        rig.player.variants = {{540, false}, {270, false}};
        rig.player.textTracks = {{"en"}};
        rig.Watch(1, 100.0, 30.0);
        rig.screens.screens.push_back(&screen);
        root.SetActive(false);
        layer = BuildVideoControlLayer(root, &screen);
        services.Bind<VideoScreenManager>().FromInstance(*rig.manager);
        services.Bind<IScreenManager>().FromInstance(rig.screens);
        services.Bind<Localization::ILocalizationManager>().FromInstance(*rig.localization);
        services.Bind<Commerce::IToonsAccessManager>().FromInstance(rig.access);
        services.Bind<Reader::ToonReadingProgressService>().FromInstance(rig.readingProgress);
        services.Build();
        Platform::InjectSubtree(root, services);
        layer.control->SetMediaPlayer(&rig.player);
        layer.subtitles->SetInitialPlayer(&rig.player);
        root.SetActive(true);
        rig.loop().RunFrames(2);
    }
    ~BuiltLayerTest() override
    {
        root.Destroy();
        rig.loop().RunFrames(1);
        for (const std::string_view path :
             {Reader::ReadPageSettingsPanelTemplate::PanelPath, Reader::ReadPageSettingsPanelTemplate::OptionPath,
              Reader::ReadPageSettingsPanelTemplate::ThemeSwatchPath})
            Platform::TemplateRegistry::Shared().Unregister(path);
    }

    Platform::Node& Part(const std::string& path) const
    {
        Platform::Node* node = root.Find("ControlLayer/Overlay/" + path);
        if (!node)
            throw std::runtime_error("no " + path);
        return *node;
    }
    std::string TextOf(const std::string& path) const { return Part(path).GetComponent<Platform::Text>()->GetText(); }
    void OpenOverlay()
    {
        root.Find("ControlLayer/OpenOverlayZone")->GetComponent<Platform::Button>()->onClick.Invoke();
        rig.loop().Advance(400);
    }
    void TapCloseZone()
    {
        Part("CloseZone").GetComponent<UI::PointerClickHelper>()->OnPointerClick().Invoke();
        rig.loop().Advance(400);
    }
    Reader::ReadPageOverlaySectionFoldout& Section(const std::string& path) const
    {
        return *Part(path).GetComponent<Reader::ReadPageOverlaySectionFoldout>();
    }

    Testing::VideoModelRig rig{Platform::SystemLanguage::English, Texts()};
    Platform::Scene scene{rig.loop()};
    Platform::Node& root = scene.CreateNode("Screen");
    Testing::VideoScreenDouble screen;
    Platform::Container services;
    VideoControlLayer layer;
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
    EXPECT_THAT(screen.calls, ::testing::ElementsAre("SelectNext"));
    EXPECT_FALSE(layer.control->IsOverlayOpened());
}

TEST_F(BuiltLayerTest, TheOneAllEpisodesButtonSavesThePositionAndOpensOneDrawer)
{
    OpenOverlay();
    auto* allEpisodes = Part("AllEpisodes").GetComponent<Platform::Button>();
    allEpisodes->onClick.Invoke();
    rig.loop().RunFrames(2);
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
    EXPECT_FALSE(Part("OptionsDropdown").ActiveSelf());
    ASSERT_TRUE(Part("SubtitlesDropdown").ActiveSelf());
    EXPECT_EQ(TextOf("SubtitlesDropdown/Container/AudioSection/Header/Title"), "Audio");
    EXPECT_EQ(TextOf("SubtitlesDropdown/Container/SubtitlesSection/Header/Title"), "Subtitles");

    Part("SubtitlesDropdown/Background").GetComponent<UI::PointerClickHelper>()->OnPointerClick().Invoke();
    rig.loop().Advance(300);
    EXPECT_FALSE(Part("SubtitlesDropdown").ActiveSelf());
    EXPECT_FALSE(Part("SubtitlesToggle").GetComponent<Platform::Toggle>()->IsOn());
    EXPECT_TRUE(layer.control->IsOverlayOpened());
}

} // namespace
} // namespace Orvane::Media
