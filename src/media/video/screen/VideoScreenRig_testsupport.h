/*
 * Runs the real VideoScreen against doubles, so a test can decide when players load, what the
 * backend answers and which episodes are open. The rig's constructor fills the container and
 * registers the templates; Open then instantiates the screen from them, and the players it creates
 * become reachable through the factory. From there a test feeds replies with AnswerOpening and
 * finishes a player's loading with Load. Calls that leave the screen are noted by the recording
 * doubles, whose public lists the test reads afterwards.
 */
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/device/DeviceFolders.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/di/Container.h"
#include "platform/media/FakeMediaPlayer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/core/logging/Vessik.h"
#include "src/core/time/SleepTimeoutManager.h"
#include "src/engagement/IAppsFlyerAnalytics.h"
#include "src/engagement/IContentScreenOpenAnalytics.h"
#include "src/media/video/VideoModelRig_testsupport.h"
#include "src/media/video/screen/VideoPlayerFactory.h"
#include "src/media/video/screen/VideoScreen.h"
#include "src/media/video/screen/VideoScreenTemplate.h"
#include "src/screens/BaseScreen.h"
#include "src/screens/UiBlocker.h"
#include "tests/doubles/CommerceDoubles.h"

namespace Orvane::Media::Testing {

// Fake players on the rig's clock, kept in the order the panels asked for them.
class FakePlayerFactory final : public IVideoPlayerFactory {
public:
    explicit FakePlayerFactory(const Platform::IClock& clock) : _clock(clock) { }
    std::unique_ptr<Platform::IMediaPlayer> Create() override
    {
        auto player = std::make_unique<Platform::FakeMediaPlayer>(_clock);
        // Ownership goes to the caller on return, so this raw pointer is only good while the
        // screen side keeps the player alive.
        players.push_back(player.get());
        return player;
    }
    std::vector<Platform::FakeMediaPlayer*> players;

private:
    // Held by reference, so the clock must outlive the factory; the rig passes the model's loop,
    // which is declared earlier.
    const Platform::IClock& _clock;
};

// The titles with auto-unlock on, and each "auto_unlock_episode" (episode id, content version).
class AutoUnlockChoices final : public Commerce::IAutoUnlockService {
public:
    bool IsAutoUnlockEnabled(int toonId) const override { return enabled.contains(toonId); }
    void EnableAutoUnlock(int toonId, const std::shared_ptr<Protocol::EpisodeResource>&, bool on) override
    {
        // The episode argument is ignored. Because the titles sit in a set, switching one on twice
        // or off when it was never on changes nothing.
        if (on)
            enabled.insert(toonId);
        else
            enabled.erase(toonId);
    }
    void SendAutoUnlockEpisodeEvent(const Protocol::EpisodeResource& episode, const Protocol::EpisodeAccessData*,
                                    int contentVersion) override
    {
        // Every call is appended, repeats included, so a test can tell one event from two.
        events.emplace_back(episode.id, contentVersion);
    }
    std::set<int> enabled;
    std::vector<std::pair<int, int>> events;
};

// Each episode "screen_open" (screen id, episode id) and each started episode of the attribution.
class ScreenOpenRecord final : public Analytics::IContentScreenOpenAnalytics, public Analytics::IAppsFlyerAnalytics {
public:
    void SendScreenOpenAnalytics(std::string_view screenId, const Protocol::EpisodeResource& episode,
                                 const Protocol::EpisodeAccessData&, int) override
    {
        // The id is copied into a string because the view need not stay valid after the call.
        opens.emplace_back(std::string(screenId), episode.id);
    }
    // Title opens are dropped, which leaves opens with episode entries alone.
    void SendScreenOpenAnalytics(std::string_view, const Protocol::ToonResource&) override { }
    // Records the raw calls and applies no condition of its own, so asking twice for episode 101
    // leaves 101 in the list twice.
    void SendEpisodeStartedAccumulatedEventIfRequired(int episodeId) override { started.push_back(episodeId); }
    std::vector<std::pair<std::string, int>> opens;
    std::vector<int> started;
};

// The unlock popup as the stack would hold it; a test closes it.
class UnlockPopupDouble final : public BaseScreen, public Commerce::IUnlockStripPopup {
public:
    void Init(std::shared_ptr<Protocol::EpisodeResource> episode, std::shared_ptr<Protocol::ToonAccessData>, bool,
              std::optional<std::string>) override
    {
        // A null episode is noted as 0, so the length of the list still equals the number of Init
        // calls.
        episodes.push_back(episode ? episode->id : 0);
    }
    std::vector<int> episodes;
};

// The show screen from its template over the playback model's rig: fake players, the screen
// stack double, the scene's blocker, and show 21 with the episodes 101, 102, 103.
class VideoScreenRig {
public:
    // Everything the screen resolves is bound here, before Open can instantiate it. The save
    // interval is written into the model's player settings first, so a test that needs another
    // pace has to pass it in.
    explicit VideoScreenRig(float saveProgressInterval = 10.0f)
    {
        model.manager->PlayerDefaultSettings()->saveProgressInterval = saveProgressInterval;
        blocker = &UiBlocker::CreateUnder(canvas);
        container.Bind<VideoScreenManager>().FromInstance(*model.manager);
        container.Bind<UiBlocker>().FromInstance(*blocker);
        container.Bind<Commerce::IToonsAccessManager>().FromInstance(model.access);
        container.Bind<Commerce::IAutoUnlockService>().FromInstance(autoUnlock);
        container.Bind<Localization::ILocalizationManager>().FromInstance(*model.localization);
        container.Bind<SleepTimeoutManager>().FromInstance(sleep);
        container.Bind<Reader::ToonReadingProgressService>().FromInstance(model.readingProgress);
        // One record object stands behind both analytics interfaces, so opens and started episodes
        // are read from the same place.
        container.Bind<Analytics::IContentScreenOpenAnalytics>().FromInstance(analytics);
        container.Bind<Analytics::IAppsFlyerAnalytics>().FromInstance(analytics);
        container.Bind<IVideoPlayerFactory>().FromInstance(factory);
        container.Bind<Config::GameBalanceController>().FromInstance(*model.config.gameBalance);
        container.Bind<Commerce::ICurrenciesManager>().FromInstance(currencies);
        container.Bind<IScreenManager>().FromInstance(model.screens);
        VideoScreenTemplate::Register(templates);
        // The handler captures this, so the rig has to stay at one address while the subscription
        // lives.
        errorsSubscription = Logging::Vessik::SubscribeLogMessageReceived(
            [this](Platform::LogType type, const std::string& message, const std::string& channel) {
                // The rig ships only the model's few texts; the controls' labels miss theirs.
                const bool missingText = channel == "LocalizationManager" || channel == "TextLocalizer";
                // Warnings and plain logs are left out. What remains is stored with its channel in
                // front, for example "[Name] text", which lets a test check for one exact error or
                // for an empty list.
                if (type == Platform::LogType::Error && !missingText)
                    errors.push_back("[" + channel + "] " + message);
            });
    }

    // The screen on the stack, its players made; Init is the test's.
    VideoScreen& Open()
    {
        // The container is passed along so that the bindings made in the constructor serve the new
        // screen.
        screen = templates.Instantiate<VideoScreen>(VideoScreen::TemplatePath, &canvas, true, &container);
        // The qualified call runs the base class's Init alone; VideoScreen's own Init is left for
        // the test to call with its arguments.
        screen->BaseScreen::Init("video", model.screens);
        // The screen was not opened through the manager, so it is put on the double's stack by
        // hand; without this OnStack would answer false.
        model.screens.screens.push_back(screen);
        return *screen;
    }
    // Answers false before Open, while screen is still null, and after the screen has left the
    // stack.
    bool OnStack() const { return screen && model.screens.HasScreen(*screen); }
    // The index follows creation order, 0 being the first player asked for. A panel without a
    // player throws std::out_of_range, and so does -1, since the cast turns it into a huge index.
    Platform::FakeMediaPlayer& Player(int panel) { return *factory.players.at(static_cast<std::size_t>(panel)); }

    // Builds the title's reply body. With withData false the body has no "data" key and nextToon
    // has no effect; Show(true, 22) adds a "next_toon" whose id is 22.
    static std::string Show(bool withData = true, std::optional<int> nextToon = std::nullopt)
    {
        nlohmann::json toon = {{"id", VideoModelRig::ToonId}, {"title", "Night Shift"}, {"type", "show"}};
        toon["episodes"] = {{{"id", 101}, {"number", 1}}, {{"id", 102}, {"number", 2}}, {{"id", 103}, {"number", 3}}};
        if (nextToon)
            toon["next_toon"] = {{"id", *nextToon}, {"title", "Day Shift"}};
        return withData ? nlohmann::json{{"data", toon}}.dump() : nlohmann::json{{"meta", {}}}.dump();
    }
    // Answers the title, the episode list with `open` accessible, then the episode's video.
    void AnswerOpening(const std::string& video, const std::vector<int>& ids = {101, 102, 103},
                       std::optional<std::vector<int>> open = std::nullopt)
    {
        // Leaving open out makes all of ids accessible, while passing {101} with the default ids
        // leaves 102 and 103 locked. The access data is set ahead of the replies, so it is in
        // place before an answer lets the screen go on.
        model.access.data = AccessDouble::Open(open.value_or(ids));
        model.Answer("/v2/toons/toons/21", 200, Show());
        model.Answer("/v2/toons/21/episodes?", 200, VideoModelRig::EpisodesPage(ids));
        model.Answer("/video", 200, video);
    }
    // The player's media loads and shows a first frame.
    void Load(Platform::FakeMediaPlayer& player, double duration = 60.0)
    {
        // Length and seekable range are set before the load completes, so code that resumes on
        // completion already finds them.
        player.duration = duration;
        player.seekableRanges = {{0.0, duration}};
        player.CompleteLoad();
        if (!player.displayTexture)
            player.displayTexture = Platform::Texture2D::Create(4, 4, "frame");
        // One frame of the loop gives code waiting on the player a turn to notice the load and the
        // picture.
        model.loop().RunFrames(1);
    }
    int Uploads() const { return model.Count("/progress?current_position"); }

    // Declared first because the scene and the player factory take its loop in their own
    // initializers. The chain below depends on order as well: folder, folders, device, sleep.
    // Moving a member above the one it uses would hand over an object not yet constructed.
    VideoModelRig model;
    Platform::Scene scene{model.loop()};
    Platform::Node& canvas = scene.CreateNode("Canvas");
    Platform::Testing::TempFolder folder;
    Platform::DeviceFolders folders{folder.Path()};
    Platform::DeviceInfo device{folders, Platform::DeviceInfoOptions{}};
    SleepTimeoutManager sleep{device};
    UiBlocker* blocker = nullptr;
    FakePlayerFactory factory{model.loop()};
    AutoUnlockChoices autoUnlock;
    ScreenOpenRecord analytics;
    Commerce::Testing::CurrenciesManagerDouble currencies;
    Platform::Container container;
    Platform::TemplateRegistry templates;
    // Null until Open; calling Open again points it at the newer screen.
    VideoScreen* screen = nullptr;
    std::vector<std::string> errors;
    // Declared after errors, so it is destroyed before the list its handler writes to.
    Platform::Subscription errorsSubscription;
};

} // namespace Orvane::Media::Testing
