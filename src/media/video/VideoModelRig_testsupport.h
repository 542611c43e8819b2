/*
 * Assembles a playback model for tests from doubles and real services and drives it step by step.
 * A test constructs VideoModelRig, calls Build to load the playlist and Watch to put the fake
 * player on one element. Requests wait in the client's call list until Answer settles them and
 * runs the loop, so the test decides their order. What the model did is left in public members of
 * the doubles for the test to read.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/media/FakeMediaPlayer.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/engagement/IEpisodeCompletedAttribution.h"
#include "src/engagement/IProgressUpdateAnalytics.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/screens/IScreenManager.h"
#include "tests/doubles/CommerceDoubles.h"
#include "tests/doubles/ToonsAccessManagerStub.h"

namespace Orvane::Media::Testing {

// The screen stack as a list the test fills; popups it should build are handed over beforehand.
class ScreenStackDouble final : public IScreenManager {
public:
    // Throws instead of inventing a node, so a model that touches the layer fails the test at that
    // spot.
    Platform::Node& Layer() override { throw std::logic_error("no layer in this double"); }
    Platform::Event<>& OnScreensStackChanged() override { return changed; }
    const std::vector<BaseScreen*>& Screens() const override { return screens; }
    bool HasScreen(const BaseScreen& screen) const override
    {
        return std::find(screens.begin(), screens.end(), &screen) != screens.end();
    }
    BaseScreen* GetTopScreen() const override { return screens.empty() ? nullptr : screens.back(); }
    bool IsTopScreenPopup() const override { return false; }
    bool HasActivePopups() const override { return false; }
    // Hands back whatever the test put in nextCreated, null by default, and does not add it to
    // screens; a test that wants it open adds it itself.
    BaseScreen* CreateScreen(std::string_view screenType) override
    {
        created.emplace_back(screenType);
        return nextCreated;
    }
    bool CanOpenScreen(const std::string&) const override { return true; }
    bool IsScreenDelayed(const BaseScreen&) const override { return false; }
    // Removes the screen without raising changed; a test that needs the notification invokes the
    // event itself.
    void CloseScreen(BaseScreen& screen, bool, bool) override { std::erase(screens, &screen); }
    void CloseScreensExceptMain() override { }
    void CloseTopPopups() override { }
    void FullscreenOpaqueChanged() override { }
    void RegisterCustomScreenManager(std::string_view, ICustomScreenManager&) override { }

    // Ordered from bottom to top, as GetTopScreen takes the last entry. The pointers are not
    // owned.
    std::vector<BaseScreen*> screens;
    BaseScreen* nextCreated = nullptr;
    std::vector<std::string> created;
    Platform::Event<> changed;
};

// Access data the test sets; every fetch is recorded ("21 forced").
class AccessDouble final : public Commerce::Testing::ToonsAccessManagerStub {
public:
    // Answers with the same data whatever show is asked for, or with null if the test set none.
    Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> GetToonAccess(int toonId, bool forceRequest,
                                                                            Platform::CancellationToken) override
    {
        fetches.push_back(std::to_string(toonId) + (forceRequest ? " forced" : ""));
        co_return data;
    }
    // The result points into the given record and is valid only as long as its episode list is
    // left alone. It is null when there is no list or the id is not in it.
    const Protocol::EpisodeAccessData* GetEpisodeAccessData(const Protocol::ToonAccessData& access,
                                                            int episodeId) const override
    {
        if (!access.episodes)
            return nullptr;
        for (const Protocol::EpisodeAccessData& episode : *access.episodes)
            if (episode.episodeId == episodeId)
                return &episode;
        return nullptr;
    }
    std::optional<DateTime> GetAccessExpiresAt(const Protocol::ToonAccessData&, int) const override
    {
        return std::nullopt;
    }
    // Refuses every silent unlock, so the access data stays as the test set it.
    Platform::Task<bool> UnlockEpisodeSilently(int, int, Commerce::AccessType) override { co_return false; }

    // Every listed episode open.
    static std::shared_ptr<Protocol::ToonAccessData> Open(const std::vector<int>& episodeIds)
    {
        auto access = std::make_shared<Protocol::ToonAccessData>();
        // Creates the list even for no ids, so the record then holds an empty list and not a
        // missing one.
        access->episodes.emplace();
        for (const int id : episodeIds) {
            Protocol::EpisodeAccessData episode;
            episode.episodeId = id;
            episode.hasAccess = true;
            access->episodes->push_back(episode);
        }
        return access;
    }

    std::shared_ptr<Protocol::ToonAccessData> data;
    std::vector<std::string> fetches;
};

// Each "progress_update_mobile" with its own parameters, and each attribution report.
class ProgressEventsRecord final : public Analytics::IProgressUpdateAnalytics,
                                   public Analytics::IEpisodeCompletedAttribution {
public:
    struct Event {
        int episodeId;
        std::map<std::string, Analytics::EventValue> parameters;
        // Position uploads the client had seen when the event went.
        int uploadsBefore;
    };
    void SendProgressUpdateEvent(const Protocol::EpisodeResource& episode,
                                 const std::vector<Analytics::EventParameter>& parameters) override
    {
        Event event{episode.id, {}, 0};
        // Each matching URL adds 1, so two uploads among five calls give 2. The count is taken as
        // the event arrives, which lets a test check that an upload was requested before it.
        for (const auto& call : client->calls)
            event.uploadsBefore += call.url.find("/progress?current_position") != std::string::npos;
        // emplace keeps the first value if a key comes twice.
        for (const Analytics::EventParameter& parameter : parameters)
            event.parameters.emplace(parameter.key, parameter.value);
        events.push_back(std::move(event));
    }
    void SendEpisodeCompletedAccumulatedEventIfRequired(int episodeId, float normalizedProgress) override
    {
        completions.emplace_back(episodeId, normalizedProgress);
    }

    std::vector<Event> events;
    std::vector<std::pair<int, float>> completions;
    // Must be set before the first progress event, which reads its calls; VideoModelRig does so in
    // its constructor.
    const Orvane::Testing::FakeGameClient* client = nullptr;
};

// The playback model over a content client the test answers call by call, a fake player, and
// show 21 with the episodes 101, 102, 103.
class VideoModelRig {
public:
    static constexpr int ToonId = 21;

    // The Russian table holds only "toggle_off", so under Russian the other keys have no text of
    // their own.
    static std::string DefaultTexts()
    {
        return R"({"timestamp": 1, "localizationDictionary": {"en": {"toggle_off": "Off", "language_en": "English",)"
               R"( "language_ru": "Russian", "watch_menu_quality_auto": "Auto"}, "ru": {"toggle_off": "Off"}}})";
    }

    explicit VideoModelRig(Platform::SystemLanguage language = Platform::SystemLanguage::English,
                           const std::string& builtInTexts = DefaultTexts())
        : texts(builtInTexts), localization(texts.MakeManager(language))
    {
        progress.client = &client;
        // BuildManager dereferences config.gameBalance, so the configuration starts first, and a
        // failure ends the construction here.
        if (!config.Start())
            throw std::runtime_error("the configuration did not start");
        BuildManager();
    }

    // May be called again to get a fresh model over the same storage, client and services, as
    // after a restart of the app.
    void BuildManager()
    {
        // Destroys the old manager before the new one is built; assigning alone would let both
        // exist for a moment over the same services.
        manager.reset();
        // progress goes in twice because it implements both analytics interfaces.
        manager = std::make_unique<VideoScreenManager>(VideoScreenManager::Dependencies{
            screens, client, time, &progress, &progress, readingProgress, accountStorage, *config.gameBalance, access,
            *localization, subscriptions});
    }

    static std::shared_ptr<Protocol::ToonResource> Toon()
    {
        auto toon = std::make_shared<Protocol::ToonResource>();
        toon->id = ToonId;
        toon->title = "Night Shift";
        return toon;
    }
    // Puts all episodes on one page and numbers them from 1 in the given order: {101, 102} gives
    // 101 as "Episode 1" and 102 as "Episode 2".
    static std::string EpisodesPage(const std::vector<int>& ids)
    {
        nlohmann::json data = nlohmann::json::array();
        for (std::size_t i = 0; i < ids.size(); ++i)
            data.push_back({{"id", ids[i]}, {"number", i + 1}, {"title", "Episode " + std::to_string(i + 1)}});
        const int total = static_cast<int>(ids.size());
        // The page size is at least 1 even for an empty list, while the total stays 0.
        nlohmann::json meta = {{"current_page", 1}, {"per_page", std::max(total, 1)}, {"total", total}};
        // An empty page has no first or last item, so both bounds are left out.
        if (total > 0) {
            meta["from"] = 1;
            meta["to"] = total;
        }
        return nlohmann::json{{"data", data}, {"meta", meta}}.dump();
    }
    // A video with the given audio map (none: no breakdown) and subtitles.
    static std::string Video(std::optional<nlohmann::json> audio, nlohmann::json subtitles = nlohmann::json::object(),
                             std::optional<int> position = std::nullopt)
    {
        nlohmann::json video = {{"id", 1}, {"playback", {{"hls", "http://video/master.m3u8"}}}};
        // Subtitles travel inside the breakdown, so without an audio map the given subtitles are
        // not sent either.
        if (audio)
            video["locale_breakdown"] = {{"audio", *audio}, {"subtitles", subtitles}};
        if (position)
            video["current_position"] = *position;
        return nlohmann::json{{"data", video}}.dump();
    }

    // The index of the first call to the path not answered yet, -1 when none.
    int Pending(const std::string& path) const
    {
        // Matches any part of the URL and takes the oldest open call, so a short path can match
        // more requests than intended.
        for (std::size_t i = 0; i < client.calls.size(); ++i)
            if (client.calls[i].url.find(path) != std::string::npos && !client.calls[i].source.GetTask().IsCompleted())
                return static_cast<int>(i);
        return -1;
    }
    // Counts answered calls as well, unlike Pending.
    int Count(const std::string& path) const
    {
        return static_cast<int>(std::count_if(client.calls.begin(), client.calls.end(), [&](const auto& call) {
            return call.url.find(path) != std::string::npos;
        }));
    }
    // Settles one call at a time and returns false if none is waiting, so a request has to be made
    // before it can be answered.
    bool Answer(const std::string& path, int status, const std::string& body)
    {
        const int call = Pending(path);
        if (call < 0)
            return false;
        // Any status but 200 goes through the client's failure path.
        if (status == 200)
            client.Answer(static_cast<std::size_t>(call), status, body);
        else
            client.Fail(static_cast<std::size_t>(call), status, body);
        // Gives the code waiting on the answer frames in which to carry on before the test looks
        // at the result.
        loop().RunFrames(2);
        return true;
    }

    // Builds the playlist of show 21 with episode `current`'s video (given as its answer).
    bool Build(int current, const std::string& video, const std::vector<int>& ids = {101, 102, 103})
    {
        // Set before the manager starts, so that it finds each listed episode open when it asks
        // for access.
        access.data = AccessDouble::Open(ids);
        Platform::Task<bool> building = manager->CacheToonVideos(Toon(), current, {});
        loop().RunFrames(2);
        // The question mark keeps the match to the list request and away from longer paths under
        // episodes.
        Answer("/v2/toons/21/episodes?", 200, EpisodesPage(ids));
        Answer("/video", 200, video);
        // The results of Answer are not checked; a request that never came shows up here, as a
        // task still open gives false without its result being read.
        return building.IsCompleted() && building.GetResult();
    }
    // Makes the element current with a player showing `duration` seconds at `position`.
    void Watch(int index, double duration = 10.0, double position = 0.0)
    {
        // Duration and range are in place before the media opens and the seek runs, so the
        // position falls within a known range.
        player.duration = duration;
        player.seekableRanges = {{0.0, duration}};
        // A player that has a control already has its media open, so a further Watch only changes
        // the duration, range and position.
        if (!player.Control()) {
            player.OpenMedia("http://video/master.m3u8", false);
            player.CompleteLoad();
        }
        player.SeekFast(position);
        // The model meets the player only once it stands at the wanted position, and the player is
        // added before it is made current.
        manager->AddPlayer(&player);
        manager->SetCurrentPlayer(&player);
        manager->OnVideoChanged(index);
    }
    // The show's progress as the reading-progress service holds it.
    void CacheProgress(int episodeId, bool finished)
    {
        // Asked first, because Answer can settle only a request that is already waiting.
        Platform::Task<Reader::ToonReadingProgressService::Progress> asking =
            readingProgress.GetReadingProgressAsync(ToonId);
        // The body is a list with one entry, such as episode 101 with is_finished true.
        Answer("/v2/toons/21/progress", 200,
               nlohmann::json{{"episode_progress", {{{"episode_id", episodeId}, {"is_finished", finished}}}}}.dump());
    }

    Platform::Loop& loop() { return config.loop; }

    // Members are built in this order and destroyed in reverse, so the order matters. config comes
    // first because the player takes its loop, texts precedes the localization made from it, and
    // client and user precede readingProgress. The manager is last, so it goes first, while the
    // services it refers to are still alive.
    Config::Testing::ConfigServices config{MakeDefaults()};
    Localization::Testing::LocalizationHarness texts;
    std::unique_ptr<Localization::LocalizationManager> localization;
    Reader::Testing::FakeUserProfile user;
    Reader::Testing::MemoryStorage storage;
    StorageSystem::AccountSpecificStorage accountStorage{user, storage};
    Orvane::Testing::FakeGameClient client;
    Reader::Testing::ManualTime time;
    ScreenStackDouble screens;
    AccessDouble access;
    Commerce::Testing::SubscriptionManagerDouble subscriptions;
    ProgressEventsRecord progress;
    Reader::ToonReadingProgressService readingProgress{client, user};
    Platform::FakeMediaPlayer player{config.loop};
    std::unique_ptr<VideoScreenManager> manager;

private:
    // Static because it feeds config, the first member, before the rest of the rig exists.
    static Config::ConfigMap MakeDefaults()
    {
        auto settings = std::make_shared<VideoPlayerDefaultSettings>();
        settings->minimumBufferMs = 15000;
        settings->maximumBufferMs = 50000;
        settings->bufferForPlaybackMs = 2500;
        settings->bufferForPlaybackAfterRebufferMs = 5000;
        settings->saveProgressInterval = 10.0f;
        return Config::ConfigMap{{std::string(FirebaseNames::VideoPlayerDefaultSettings), settings}};
    }
};

} // namespace Orvane::Media::Testing
