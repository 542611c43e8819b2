/*
 * Draws the settings overlay with video options over a frame of the show and compares the result
 * with a stored picture. The options and values come from the real quality and subtitles
 * providers, run over their own model first; they are then copied into the overlay fixture's
 * providers. Time is advanced by hand, so the captured frame does not depend on the machine's
 * speed.
 */
#include "src/reader/settings/SettingsOverlayFixture_testsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Screen.h"
#include "platform/ui/RawImage.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/media/video/QualityValuesProvider.h"
#include "src/media/video/SubtitlesLanguageValuesProvider.h"
#include "src/media/video/VideoModelRig_testsupport.h"
#include "src/media/video/controls/ControlLayerRig_testsupport.h"

namespace Orvane::Media {
namespace {

using nlohmann::json;

constexpr int PictureWidth = 360;
constexpr int PictureHeight = 640;

// Holds copies, because the providers and the model behind them are gone once
// SectionsFromProviders returns.
struct DropdownSection {
    std::vector<Reader::ReadPageSettingOption> options;
    std::string value;
};

// What the overlay's drop-downs get from the quality and subtitles providers for the fixture
// show's video playing in a player with its two variants and English subtitles.
std::vector<DropdownSection> SectionsFromProviders()
{
    Testing::VideoModelRig rig;
    // An empty result makes the section count check in the test fail.
    if (!rig.Build(101, Testing::VideoModelRig::Video(json{{"en", "English"}}, json{{"en", "English"}})))
        return {};
    rig.player.variants = {{540, false}, {270, false}};
    rig.player.textTracks = {{"en"}};
    rig.Watch(0);
    QualityValuesProvider quality;
    quality.SetVideoManager(rig.manager.get());
    // No overlay is given here, as this part needs just the list and the value.
    quality.SetServices(rig.localization.get(), nullptr);
    quality.SetValue("540");
    SubtitlesLanguageValuesProvider subtitles;
    subtitles.SetVideoManager(rig.manager.get());
    subtitles.SetValue("en");
    return {{quality.GetValues(), quality.GetValue()}, {subtitles.GetValues(), subtitles.GetValue()}};
}

// The player's options over a frame of the show: the quality section unfolded on the width the
// viewer picked, the subtitles section below it.
TEST(VideoOptionsPicture, TheQualityAndSubtitlesDropDownsOverAFrameOfTheShow)
{
    const std::vector<DropdownSection> sections = SectionsFromProviders();
    ASSERT_EQ(sections.size(), 2u);
    // Two widths and the automatic choice; a wrong list stops the test here, before a picture is
    // drawn.
    ASSERT_EQ(sections[0].options.size(), 3u);
    ASSERT_EQ(sections[1].options.front().Key, "toggle_off");
    const std::shared_ptr<Platform::Texture2D> frame = Testing::VideoFixtureFrame();
    ASSERT_NE(frame, nullptr);

    Platform::Screen::SetSize(PictureWidth, PictureHeight);
    // The screen size is global, so a destructor restores it even when an ASSERT leaves the test
    // early.
    struct ScreenReset {
        ~ScreenReset() { Platform::Screen::Reset(); }
    } screenReset;
    Reader::Testing::SettingsOverlayFixture f({sections[0].options, sections[1].options});
    Platform::Node& picture = f.layers->Screens().Find("ReadPageScreen")->CreateChild("Frame");
    picture.Transform().FillParent();
    // The offsets hold the frame back from its parent by 120 at one vertical edge and 200 at the
    // other.
    picture.Transform().SetOffsetMin({0, 120});
    picture.Transform().SetOffsetMax({0, -200});
    picture.AddComponent<Platform::RawImage>().SetTexture(frame);
    auto renderer = Platform::SdlRenderer::Software(PictureWidth, PictureHeight);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(f.loop, *renderer, options);

    f.Click();
    f.loop.Advance(350);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // The value has to be set before the event, since the event is what tells listeners to
        // read it.
        f.Provider(i).value = sections[i].value;
        f.Provider(i).onUpdate.Invoke();
    }
    // Unfolds section 0, the quality list; section 1 stays folded.
    f.Header(0).SetIsOn(true);
    f.loop.Advance(350);
    f.loop.RunFrames(2);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> captured = presenter.Capture(w, h);
    // The size is checked first because the comparison takes the picture's dimensions as given.
    ASSERT_EQ(w, PictureWidth);
    ASSERT_EQ(h, PictureHeight);
    Platform::Testing::ExpectFrameMatchesReference(
        captured, PictureWidth, PictureHeight,
        std::string(QUILLORA_SOURCE_DIR) + "/src/media/video/VideoOptionsPicture_reference.png", "VideoOptionsPicture");
}

} // namespace
} // namespace Orvane::Media
