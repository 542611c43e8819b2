#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/SdlRenderer.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Toggle.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/media/video/controls/ControlLayerRig_testsupport.h"
#include "src/series/cards/CardTemplates.h"
#include "platform/net/HttpClient.h"
#include "src/core/time/ITimeManager.h"
#include "src/ui/ContentLoaderPool.h"

namespace Orvane::Media {
namespace {

constexpr int LayerPictureWidth = 360;
constexpr int LayerPictureHeight = 640;

// The control layer over a frame of the show on a small phone, the player paused at 30 s of
// 100 s with two buffered ranges (to 45 s and from 60 to 72 s).
class VideoControlsPicture : public ::testing::Test {
protected:
    VideoControlsPicture()
    {
        Platform::Screen::SetSize(LayerPictureWidth, LayerPictureHeight);
        Series::CardTemplates::Register(Platform::TemplateRegistry::Shared());
        Platform::Node& video = built.root.CreateChild("Video");
        video.Transform().FillParent();
        video.AddComponent<Platform::RawImage>().SetTexture(Testing::VideoFixtureFrame());
        built.rig.player.bufferedRanges = {{0.0, 45.0}, {60.0, 72.0}};
        built.moreServices = [this](Platform::Container& services) {
            services.Bind<UI::ContentLoaderPool>().FromInstance(pool);
            services.Bind<ITimeManager>().FromInstance(built.rig.time);
        };
        EXPECT_TRUE(built.Build());
    }
    ~VideoControlsPicture() override
    {
        Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
        for (const std::string_view path :
             {Series::CardTemplates::ItemCardEpisodeComic, Series::CardTemplates::ItemCardEpisodeNovel,
              Series::CardTemplates::ItemCardEpisodeAudio, Series::CardTemplates::ItemCardToon})
            templates.Unregister(path);
        Platform::Screen::Reset();
    }

    void ExpectPicture(const std::string& name)
    {
        built.rig.loop().Advance(400);
        built.rig.loop().RunFrames(2);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> captured = presenter.Capture(w, h);
        ASSERT_EQ(w, LayerPictureWidth);
        ASSERT_EQ(h, LayerPictureHeight);
        Platform::Testing::ExpectFrameMatchesReference(
            captured, LayerPictureWidth, LayerPictureHeight,
            std::string(QUILLORA_SOURCE_DIR) + "/src/media/video/controls/" + name + "_reference.png", name);
    }

    Testing::ControlLayerRig built{Testing::AppTexts()};
    Platform::HttpClient http{built.rig.loop()};
    UI::ContentLoaderPool pool{&http};
    std::unique_ptr<Platform::SdlRenderer> renderer =
        Platform::SdlRenderer::Software(LayerPictureWidth, LayerPictureHeight);
    Platform::FramePresenter presenter{built.rig.loop(), *renderer, [] {
                                           Platform::FramePresenter::Options options;
                                           options.followScreen = true;
                                           return options;
                                       }()};
};

// Closed: the thin bar at 30 % with its buffered ranges, and the cue on its background.
TEST_F(VideoControlsPicture, TheThinBarAndTheCue)
{
    built.rig.player.SetCue("First cue");
    ExpectPicture("VideoControlsCue");
}

// Open: the header, previous and next with the neighbours' numbers, all episodes and the
// timeline with its buffered ranges.
TEST_F(VideoControlsPicture, TheOpenOverlay)
{
    built.OpenOverlay();
    ExpectPicture("VideoControlsOverlay");
}

TEST_F(VideoControlsPicture, TheOptionsDropDown)
{
    built.OpenOverlay();
    built.Part("OptionsToggle").GetComponent<Platform::Toggle>()->SetIsOn(true);
    ExpectPicture("VideoControlsOptions");
}

// The last episode locked: its card shows closed over the overlay, without the play toggle.
TEST_F(VideoControlsPicture, TheClosedNextEpisodeCard)
{
    built.rig.access.data->episodes->back().hasAccess = false;
    built.screen.playlistIndex = 1;
    auto next = std::make_shared<Protocol::EpisodeResource>();
    next->id = 103;
    next->number = 3;
    next->title = "Episode 3";
    built.layer.control->ShowNextEpisodeOverlay(next, nullptr);
    ExpectPicture("VideoControlsNextEpisode");
}

} // namespace
} // namespace Orvane::Media
