/*
 * Runs the video drop-down providers and the auto-unlock toggle over a VideoScreenManager with a
 * player whose tracks and variants the fixture sets. A test makes a pick through a provider and
 * then looks at what reached the player, what the model recorded and what the provider reports
 * back. The fixture gives the providers their model before starting them. Number formatting for
 * the speed keys is tested apart, without the fixture.
 */
#include "src/media/video/AudioTracksLanguageValuesProvider.h"
#include "src/media/video/FloatText.h"
#include "src/media/video/IVideoPlayerControl.h"
#include "src/media/video/PlaybackSpeedValuesProvider.h"
#include "src/media/video/QualityValuesProvider.h"
#include "src/media/video/SubtitlesLanguageValuesProvider.h"
#include "src/media/video/VideoAutoUnlockSettingValuesProvider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "src/commerce/IAutoUnlockService.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/media/video/VideoModelRig_testsupport.h"

namespace Orvane::Media {
namespace {

using nlohmann::json;
using Option = Reader::ReadPageSettingOption;
using Orvane::Testing::ErrorLines;
using ::testing::ElementsAre;
using Rig = Testing::VideoModelRig;

TEST(FloatTextTest, KeysUseAPointAndAtMostSevenSignificantDigits)
{
    struct Case {
        float value;
        const char* text;
    };
    // One third shows the cut at seven digits, while 1234567 uses exactly seven and comes out
    // whole, without an exponent.
    for (const Case c : {Case{1.0f, "1"}, Case{1.5f, "1.5"}, Case{0.75f, "0.75"}, Case{2.0f, "2"},
                         Case{1.0f / 3.0f, "0.3333333"}, Case{1234567.0f, "1234567"}})
        EXPECT_EQ(FloatText::Format(c.value), c.text);
    // A leading plus sign is accepted when reading, though Format writes 1.5 without one.
    for (const Case c : {Case{1.5f, "1.5"}, Case{0.75f, "0.75"}, Case{2.0f, "2"}, Case{1.25f, "+1.25"}})
        EXPECT_EQ(FloatText::Parse(c.text), c.value) << c.text;
    // The whole text has to be a number: "1.5x" and "1,5" are refused rather than read as 1.5 and
    // 1, and a leading blank is refused too.
    for (const char* bad : {"", "fast", "1,5", "1.5x", " 1"})
        EXPECT_EQ(FloatText::Parse(bad), std::nullopt) << bad;
}

// Counts the requests to close, so a test can tell a pick that closes the overlay from one that
// leaves it open.
class OverlayRecord final : public IVideoPlayerControl {
public:
    void CloseOverlay() override { ++closes; }
    int closes = 0;
};

// Keeps the switch per show, so that a value set through the provider can be read back, and logs
// each switch as text.
class AutoUnlockRecord final : public Commerce::IAutoUnlockService {
public:
    bool IsAutoUnlockEnabled(int toonId) const override { return enabled.contains(toonId); }
    void EnableAutoUnlock(int toonId, const std::shared_ptr<Protocol::EpisodeResource>& episode, bool on) override
    {
        // Show 21 with episode 101 switched on gives "21/101 on"; a null episode would be written
        // as 0.
        calls.push_back(std::to_string(toonId) + "/" + std::to_string(episode ? episode->id : 0) +
                        (on ? " on" : " off"));
        if (on)
            enabled.insert(toonId);
        else
            enabled.erase(toonId);
    }
    void SendAutoUnlockEpisodeEvent(const Protocol::EpisodeResource&, const Protocol::EpisodeAccessData*, int) override
    {
    }
    std::set<int> enabled;
    std::vector<std::string> calls;
};

// The providers over a model that plays episode 101 with English and Russian tracks.
class VideoOptionProvidersTest : public ::testing::Test {
protected:
    // The texts are a parameter so that a derived fixture can run the same set-up with other
    // translations.
    explicit VideoOptionProvidersTest(const std::string& texts = Rig::DefaultTexts())
        : rig(Platform::SystemLanguage::English, texts)
    {
    }
    void SetUp() override
    {
        // The first map holds the audio languages and the second the subtitles, both with
        // lower-case keys.
        ASSERT_TRUE(
            rig.Build(101, Rig::Video(json{{"en", "English"}, {"ru", "Русский"}}, json{{"en", "x"}, {"en-gb", "x"}})));
        // The audio names equal the values of the audio map above, because the model finds an
        // audio track by its name.
        rig.player.audioTracks = {{"English", "en"}, {"Русский", "ru"}};
        // "EN-gb" differs in case from the map's "en-gb" on purpose: the subtitles test depends on
        // that difference.
        rig.player.textTracks = {{"en"}, {"EN-gb"}};
        rig.player.variants = {{540, false}, {270, false}};
        rig.Watch(0);
        for (VideoOptionProviderBase* provider :
             std::initializer_list<VideoOptionProviderBase*>{&speed, &quality, &audio, &subtitles}) {
            // The model has to be in place by the time Start runs.
            provider->SetVideoManager(rig.manager.get());
            provider->Start();
        }
        quality.SetServices(rig.localization.get(), &overlay);
        autoUnlock.SetServices(rig.manager.get(), &autoUnlockService);
    }

    ErrorLines errors;
    // Declared ahead of the providers, so it is destroyed after them and the manager they point to
    // outlives them.
    Rig rig;
    OverlayRecord overlay;
    AutoUnlockRecord autoUnlockService;
    PlaybackSpeedValuesProvider speed;
    QualityValuesProvider quality;
    AudioTracksLanguageValuesProvider audio;
    SubtitlesLanguageValuesProvider subtitles;
    VideoAutoUnlockSettingValuesProvider autoUnlock;
};

TEST_F(VideoOptionProvidersTest, APickedSpeedPausesIsKeptAndTheListStaysAsBuilt)
{
    EXPECT_THAT(speed.GetValues(), ElementsAre(Option{"0.5", "0.5"}, Option{"0.75", "0.75"}, Option{"1", "1"},
                                               Option{"1.25", "1.25"}, Option{"1.5", "1.5"}, Option{"2", "2"}));
    rig.player.Play();
    speed.SetValue("1.5");
    EXPECT_EQ(rig.player.PlaybackRate(), 1.5);
    EXPECT_FALSE(rig.player.IsPlaying());
    EXPECT_EQ(speed.GetValue(), "1.5");
    EXPECT_EQ(rig.manager->PlaybackSpeedUserSetting(), 1.5f);
    // Text that is no number leaves the rate at 1.5.
    speed.SetValue("fast");
    EXPECT_EQ(rig.player.PlaybackRate(), 1.5);

    rig.manager->SetCurrentPlayer(nullptr);
    // Without a player the provider answers "1", although 1.5 was picked before.
    EXPECT_EQ(speed.GetValue(), "1");
    EXPECT_EQ(speed.GetValues().size(), 6u) << "built once for the provider's life";
}

TEST_F(VideoOptionProvidersTest, AWidthClosesTheOverlayWhileTheAutomaticChoiceKeepsItOpen)
{
    EXPECT_THAT(quality.GetValues(),
                ElementsAre(Option{"watch_menu_quality_auto", "Auto"}, Option{"540", "540p"}, Option{"270", "270p"}));
    EXPECT_EQ(quality.GetValue(), "watch_menu_quality_auto");
    quality.SetValue("270");
    EXPECT_EQ(rig.player.SelectedVariant(), (Platform::QualityVariant{270, false}));
    EXPECT_EQ(rig.manager->DefaultQualitySettings(), 270);
    EXPECT_EQ(quality.GetValue(), "270");
    EXPECT_EQ(overlay.closes, 1);

    // "999" is a number that matches no variant and "wide" is no number; the earlier pick of 270
    // survives both.
    for (const char* unusable : {"999", "wide", ""}) {
        quality.SetValue(unusable);
        EXPECT_EQ(quality.GetValue(), "270") << unusable;
    }
    quality.SetValue("watch_menu_quality_auto");
    EXPECT_TRUE(rig.player.SelectedVariant().isAutomatic);
    EXPECT_EQ(rig.manager->DefaultQualitySettings(), -1);
    // Still the one close from picking 270: neither the unusable values nor the automatic choice
    // added another.
    EXPECT_EQ(overlay.closes, 1);
}

class QualityWithoutTextTest : public VideoOptionProvidersTest {
protected:
    // English is present but has no entries, so looking up the automatic choice's label fails.
    QualityWithoutTextTest() : VideoOptionProvidersTest(R"({"timestamp": 1, "localizationDictionary": {"en": {}}})") { }
};

TEST_F(QualityWithoutTextTest, AMissingAutoTextIsLoggedAndShownEmpty)
{
    // The option stays in the list with its key, so it can still be picked; just the label is
    // empty.
    EXPECT_EQ(quality.GetValues().front(), (Option{"watch_menu_quality_auto", ""}));
    EXPECT_THAT(errors.On(std::string(QualityValuesProvider::LogChannel)),
                ElementsAre("Can not find  key watch_menu_quality_auto, returned empty string"));
}

TEST_F(VideoOptionProvidersTest, TheLanguageListsFollowTheCurrentVideo)
{
    EXPECT_EQ(audio.GetValue(), "") << "nothing before the list is built";
    // The label for "ru" is "Russian", not the "Русский" found in both the language map and the
    // track name.
    EXPECT_THAT(audio.GetValues(), ElementsAre(Option{"en", "English"}, Option{"ru", "Russian"}));
    // This refers to the provider's own list, so its elements must not be read once the player
    // changes below.
    const std::vector<Option>& subtitleOptions = subtitles.GetValues();
    ASSERT_EQ(subtitleOptions.size(), 3u);
    EXPECT_EQ(subtitleOptions[0], (Option{"toggle_off", "Off"}));
    EXPECT_EQ(subtitleOptions[1], (Option{"en", "English"}));
    // The key has the map's spelling, not the "EN-gb" of the player's track.
    EXPECT_EQ(subtitleOptions[2].Key, "en-gb");

    // Another player shows episode 102 without language maps: both lists are rebuilt.
    Platform::FakeMediaPlayer next{rig.loop()};
    next.OpenMedia("http://video/next.m3u8", false);
    next.CompleteLoad();
    rig.manager->OnVideoChanged(1);
    // This raises the event that DropValuesOnPlayerChange subscribes to; the lists are built anew
    // when next asked for.
    rig.manager->SetCurrentPlayer(&next);
    EXPECT_TRUE(audio.GetValues().empty());
    // The off entry remains even for a video without subtitles.
    EXPECT_THAT(subtitles.GetValues(), ElementsAre(Option{"toggle_off", "Off"}));
}

TEST_F(VideoOptionProvidersTest, AnAudioPickIsRecordedEvenWhenTheVideoCannotHonourIt)
{
    // Called for its effect: GetValue has nothing to report until the list is built.
    audio.GetValues();
    rig.player.SetActiveAudioTrack(0);
    EXPECT_EQ(audio.GetValue(), "en");
    audio.SetValue("ru");
    EXPECT_EQ(rig.player.ActiveAudioTrack(), 1u);
    EXPECT_EQ(audio.GetValue(), "ru");
    EXPECT_EQ(rig.manager->DefaultAudioLanguage(), "ru");

    // German is in neither the map nor the tracks: the pick itself is stored, but the language
    // used for playback and the active track stay Russian.
    audio.SetValue("de");
    EXPECT_EQ(rig.manager->UserSelectedAudioLanguageSelected(), "de");
    EXPECT_EQ(rig.manager->DefaultAudioLanguage(), "ru");
    EXPECT_EQ(rig.player.ActiveAudioTrack(), 1u);
}

TEST_F(VideoOptionProvidersTest, ASubtitlesPickFindsATrackDifferingInCaseAndOffSwitchesThemOff)
{
    subtitles.SetValue("en-gb");
    EXPECT_EQ(rig.player.ActiveTextTrack(), 1u);
    EXPECT_EQ(rig.manager->UserSelectedTextTrackLanguage(), "en-gb");
    EXPECT_EQ(subtitles.GetValue(), "EN-gb") << "the active track's own language";

    subtitles.SetValue("ru");
    EXPECT_EQ(rig.player.ActiveTextTrack(), 1u) << "the video has no such subtitles";
    subtitles.SetValue("toggle_off");
    EXPECT_EQ(rig.player.ActiveTextTrack(), std::nullopt);
    EXPECT_EQ(subtitles.GetValue(), "toggle_off");

    // The model's own choice needs the exact case, so the same pick does not survive a restart.
    rig.manager->SetUserSelectedTextTrackLanguage("en-gb");
    rig.manager->ApplyAllUserSettingsToCurrentPlayer();
    // "en-gb" passes the check against the language map, yet no track is spelled exactly so; the
    // player is left as it was, with subtitles off.
    EXPECT_EQ(rig.player.ActiveTextTrack(), std::nullopt);
}

TEST_F(VideoOptionProvidersTest, TheAutoUnlockToggleActsOnTheCurrentShowAndEpisode)
{
    EXPECT_FALSE(autoUnlock.GetValue());
    autoUnlock.SetValue(true);
    EXPECT_TRUE(autoUnlock.GetValue());
    autoUnlock.SetValue(false);
    // Both calls carry the ids of the show and of the episode current in the model, which the
    // provider looked up itself.
    EXPECT_THAT(autoUnlockService.calls, ElementsAre("21/101 on", "21/101 off"));
}

} // namespace
} // namespace Orvane::Media
