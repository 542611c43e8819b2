/*
 * Downloads an audio episode through the app's own loader, plays it and changes its speed by
 * tapping through the real input path. The speed button is placed on the main screen in a slot
 * made for the test, so no player screen is involved. The chosen speed is followed from the preset
 * to the player, the button's label, the mpv source and the drawer's scroller. The fixture adds
 * input, software rendering and frame capture around the running app, and these have to be built
 * after it and released before it.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/media/MpvCore.h"
#include "platform/media/audio/MpvAudioSource.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/media/audio/AudioClipLoader.h"
#include "src/media/audio/AudioPlaybackSpeedBottomDrawerScreen.h"
#include "src/media/audio/AudioPlaybackSpeedPresetButton.h"
#include "src/media/audio/AudioPlaybackSpeedScroller.h"
#include "src/media/audio/AudioPlaybackSpeedTemplates.h"
#include "src/media/audio/AudioPlayer.h"
#include "src/screens/ScreenManager.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/helpers/TemplateNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// An audio episode through main's tables, on a host screen that carries the speed button.
class AudioSpeedTest : public E2eTest {
protected:
    void SetUp() override
    {
        Platform::MpvCore::SetAudioOutput("null");
        // Set before the app starts and before the renderer is made, because the renderer takes
        // its size from here.
        Platform::Screen::SetSize(360, 640);
        StartSignedIn();
        // Needs the loop of the running app, so it comes after StartSignedIn. The input driver
        // then works on this event system.
        events = std::make_unique<Platform::EventSystem>(run->loop);
        input = std::make_unique<Platform::TestInputDriver>(run->loop, *events);
        renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
        Platform::FramePresenter::Options options;
        options.followScreen = true;
        presenter = std::make_unique<Platform::FramePresenter>(run->loop, *renderer, options);
    }
    void TearDown() override
    {
        // The speed is static and outlives the player, so 1.5 would carry over into whichever test
        // runs next in this process.
        Media::AudioPlayer::SetSpeed(1.0f);
        // The presenter, the input driver and the event system were built on the app's loop, so
        // they go before the base class takes the app down. The driver goes before the event
        // system it refers to.
        presenter.reset();
        input.reset();
        events.reset();
        E2eTest::TearDown();
        Platform::Screen::Reset();
    }

    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    void Tap(const Platform::Node& node)
    {
        // Aims at the middle of the node: a rectangle at 100, 50 that is 200 wide and 110 high is
        // tapped at 200, 105.
        const Platform::Rect rect = node.Transform().GetWorldRect();
        input->Tap({rect.x + rect.width / 2, rect.y + rect.height / 2});
    }
    void ExpectPicture(const std::string& label)
    {
        // The covers of the feed behind the drawer have come.
        ASSERT_TRUE(run->WaitUntil([&] {
            for (const auto& root : run->scene.Roots())
                for (auto* image : root->GetComponentsInChildren<UI::LoadableImage>())
                    if (image->GetNode().ActiveInHierarchy() && !image->IsLoaded())
                        return false;
            return true;
        }));
        // Lets running changes come to rest, so the captured frame does not depend on timing.
        run->Settle();
        int w = 0, h = 0;
        const std::vector<std::uint8_t> frame = presenter->Capture(w, h);
        Platform::Testing::ExpectFrameMatchesReference(
            frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/" + label + "_reference.png", label);
    }

    std::unique_ptr<Platform::EventSystem> events;
    std::unique_ptr<Platform::TestInputDriver> input;
    // Declared before the presenter that draws with it, so it is also destroyed after it.
    std::unique_ptr<Platform::SdlRenderer> renderer;
    std::unique_ptr<Platform::FramePresenter> presenter;
};

TEST_F(AudioSpeedTest, AnEpisodeDownloadsWithItsRefererPlaysAndTheDrawersPresetSetsTheSpeed)
{
    // Title 27's first episode, as the player screen finds its file.
    const std::string token = *run->Auth().Token();
    const json episode = backEnd.GetJson("/api/v2/toons/27/episodes", token)["data"][0];
    const json records =
        backEnd.GetJson("/api/v2/toons/27/episodes/" + std::to_string(episode["id"].get<int>()) + "/audio", token);
    const std::string url = records["data"][0]["url"];
    // The request record is searched by path, so the back end's root is cut off the front of the
    // full URL.
    const std::string path = url.substr(backEnd.Root().size());
    // Slows the file down enough for progress between 0 and 1 to be reported. Served at once, it
    // might give only the final value.
    backEnd.AddFault({{"path", "/content/audio/*"}, {"bytes_per_second", 4000000}});

    std::vector<float> progress;
    // Writes into the vector above by reference, so that vector has to live until the load is
    // finished.
    const Media::AudioClipLoader::ProgressCallback report = [&](float value) { progress.push_back(value); };
    auto& loader = run->Managers()->Resolve<Media::AudioClipLoader>();
    const Platform::Task<std::shared_ptr<Platform::AudioClip>> loading =
        loader.LoadWithErrorScreenAsync(url, {}, Platform::AudioType::Unknown, report);
    ASSERT_TRUE(run->WaitFor(loading));
    ASSERT_TRUE(loading.IsCompletedSuccessfully());
    const std::shared_ptr<Platform::AudioClip>& clip = loading.GetResult();
    ASSERT_NE(clip, nullptr);
    const json requests = backEnd.RequestsTo("GET", path);
    ASSERT_EQ(requests.size(), 1u);
    const std::string referer = requests[0]["headers"]["Referer"];
    EXPECT_EQ(referer, run->Get<UI::ContentLoaderPool>().RefererHeaderValue());
    EXPECT_EQ(referer.back(), '/');
    // Progress may repeat a value but must not fall back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0.0f && p < 1.0f; }));
    EXPECT_EQ(progress.back(), 1.0f);

    auto& player = run->Managers()->Resolve<Media::AudioPlayer>();
    player.Play(clip, 0.0f);
    EXPECT_TRUE(player.IsPlaying());
    // IsPlaying() alone would not show that the clock moves, so the test waits for a position past
    // 0.1 s.
    ASSERT_TRUE(run->WaitUntil([&] { return player.PlaybackPosition() > 0.1f; }));

    // The host: the main screen with the speed button where the player screen has it.
    Platform::Node& host = Screens().GetTopScreen()->GetNode();
    Platform::Node& slot = UI::TopLeftNode(host, "SpeedButtonSlot", 840, 1680, 200, 110);
    slot.AddComponent<Platform::Image>().SetColor({0.13f, 0.13f, 0.16f, 1.0f});
    Platform::TemplateRegistry::Shared().Instantiate(Media::AudioPlaybackSpeedTemplates::SpeedButtonTemplate, &slot,
                                                     true, run->Managers());
    // Gives the new button a few frames to fill in its label before it is read.
    run->loop.RunFrames(3);
    const auto* label = slot.GetComponentInChildren<Platform::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "1x");

    Tap(slot);
    run->loop.RunFrames(2);
    auto* drawer = Screens().FindScreen<Media::AudioPlaybackSpeedBottomDrawerScreen>();
    ASSERT_NE(drawer, nullptr);
    ExpectPicture("AudioSpeedDrawerAtOnePicture");
    EXPECT_NEAR(drawer->Scroller()->GetRawValueFromScrollPosition(), 1.0f, 1e-3f);
    EXPECT_EQ(drawer->PlaybackSpeedText()->GetText(), "1");

    Media::AudioPlaybackSpeedPresetButton* preset = nullptr;
    for (auto* candidate : drawer->GetNode().GetComponentsInChildren<Media::AudioPlaybackSpeedPresetButton>())
        if (candidate->TargetValue() == 1.5f)
            preset = candidate;
    ASSERT_NE(preset, nullptr);
    Tap(preset->GetNode());
    EXPECT_EQ(Media::AudioPlayer::GetSpeed(), 1.5f);
    // The label sits on the host screen below the drawer and has to follow the change without the
    // drawer being closed.
    EXPECT_EQ(label->GetText(), "1.5x");
    // What reaches mpv: the rate and the pitch correction the shifter stands for.
    auto* source = dynamic_cast<Platform::MpvAudioSource*>(player.Source());
    ASSERT_NE(source, nullptr);
    // The player's speed changes with the tap, but the source may apply it later, so the applied
    // values are awaited.
    EXPECT_TRUE(run->WaitUntil([&] { return source->AppliedSpeed() == 1.5 && source->AppliedPitchCorrection(); }));
    ExpectPicture("AudioSpeedDrawerAtOneAndAHalfPicture");
    // The scroller is read after the picture, when its movement to the preset has settled.
    EXPECT_NEAR(drawer->Scroller()->GetRawValueFromScrollPosition(), 1.5f, 1e-3f);
    EXPECT_TRUE(player.IsPlaying());
    player.Pause();
}

} // namespace
} // namespace Orvane::E2e
