// Opening a 20-episode show through the playback model (the title, every page of its episodes,
// the asked episode's video) on loopback, next to the same requests sent back to back through
// the bare back-end client in the same run. The ratio of the two is the model's overhead.
#include "bench/BenchRig.h"
#include "platform/device/DeviceFolders.h"
#include "platform/device/DeviceInfo.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer_testsupport.h"
#include "platform/runtime/Loop.h"
#include "src/backend/client/AppSettings.h"
#include "src/backend/client/Client.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/requests/catalogue/GetProgressRequestV2.h"
#include "src/backend/requests/catalogue/GetToonByIdRequest.h"
#include "src/backend/requests/catalogue/GetVideoRequest.h"
#include "src/backend/requests/catalogue/ListPublishedEpisodesRequest.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/screens/IScreenManager.h"
#include "tests/doubles/CommerceDoubles.h"
#include "tests/doubles/ToonsAccessManagerStub.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

using namespace Orvane;
using nlohmann::json;

namespace {

// The routes in Server() spell this id out as 21 in their paths, so a change here must be made
// there too.
constexpr int ShowId = 21;
constexpr int Episodes = 20;
// Twenty episodes at five a page make four full pages.
constexpr int PerPage = 5;
// Episode ids start at 1001, so 1007 is episode number 7 (i = 6), which is on page 2.
constexpr int AskedEpisode = 1007;

// Builds the reply for one page, counting pages from 1. Page 2 runs i from 5 to 9: ids 1006 to
// 1010, numbers 6 to 10, with "from" 6 and "to" 10. A page past the fourth has an empty data
// array, because i is also bounded by Episodes.
std::string EpisodesPage(int page)
{
    json data = json::array();
    for (int i = (page - 1) * PerPage; i < page * PerPage && i < Episodes; ++i)
        data.push_back({{"id", 1001 + i},
                        {"number", i + 1},
                        {"title", "Episode " + std::to_string(i + 1)},
                        {"thumbnail", {{"url", "https://cdn/thumb.webp"}, {"width", 320}, {"height", 180}}}});
    const json meta = {{"current_page", page},
                       {"per_page", PerPage},
                       {"total", Episodes},
                       {"from", (page - 1) * PerPage + 1},
                       {"to", std::min(page * PerPage, Episodes)}};
    return json{{"data", data}, {"meta", meta}}.dump();
}

// Starts the server on the first call and returns the same one afterwards, so both benchmarks talk
// to the same routes. It is deliberately held by a static pointer and not deleted, so no
// destructor runs for it at exit while other statics are being torn down.
Platform::Testing::LoopbackServer& Server()
{
    static Platform::Testing::LoopbackServer* server = [] {
        auto* s = new Platform::Testing::LoopbackServer();
        // The title and video bodies are serialised once, so their handlers only copy a ready
        // string. The handlers capture them by value because they run after this initialising
        // lambda has returned and its locals are gone.
        const std::string title =
            json{{"data", {{"id", ShowId}, {"type", "show"}, {"title", "Night Shift"}, {"episodes", json::array()}}}}
                .dump();
        const std::string video = json{
            {"data",
             {{"id", 1},
              {"playback", {{"hls", "https://cdn/master.m3u8"}}},
              {"locale_breakdown", {{"audio", {{"en", "English"}}}, {"subtitles", {{"en", "English"}}}}},
              {"current_position",
               5}}}}.dump();
        s->Routes().Get("/api/v2/toons/toons/21", [title](const httplib::Request&, httplib::Response& res) {
            res.set_content(title, "application/json");
        });
        s->Routes().Get("/api/v2/toons/21/episodes", [](const httplib::Request& req, httplib::Response& res) {
            // A request without a page parameter gets the first page.
            const int page = req.has_param("page") ? std::stoi(req.get_param_value("page")) : 1;
            res.set_content(EpisodesPage(page), "application/json");
        });
        // The pattern accepts any numeric episode id and gives the same video for each.
        s->Routes().Get(
            R"(/api/v2/toons/21/episodes/\d+/video)",
            [video](const httplib::Request&, httplib::Response& res) { res.set_content(video, "application/json"); });
        s->Routes().Get("/api/v2/toons/21/progress", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"episode_progress": []})", "application/json");
        });
        // The routes are all registered before the server starts taking requests.
        s->Start();
        return s;
    }();
    return *server;
}

// What the client and the model ask of the app around them, answered at once.
struct Services : BenchRig::ClientServices, StorageSystem::ICurrentUserIdProvider {
    // A fixed id keeps whatever is stored per account under the same account for the whole run.
    int GetCurrentUserId() const override { return 42; }
};

class NoScreens final : public IScreenManager {
public:
    // There is no node to return by reference, so a caller that needs a layer gets an exception
    // instead.
    Platform::Node& Layer() override { throw std::logic_error("no layer"); }
    Platform::Event<>& OnScreensStackChanged() override { return changed; }
    const std::vector<BaseScreen*>& Screens() const override { return screens; }
    bool HasScreen(const BaseScreen&) const override { return false; }
    BaseScreen* GetTopScreen() const override { return nullptr; }
    bool IsTopScreenPopup() const override { return false; }
    bool HasActivePopups() const override { return false; }
    BaseScreen* CreateScreen(std::string_view) override { return nullptr; }
    bool CanOpenScreen(const std::string&) const override { return false; }
    bool IsScreenDelayed(const BaseScreen&) const override { return false; }
    void CloseScreen(BaseScreen&, bool, bool) override { }
    void CloseScreensExceptMain() override { }
    void CloseTopPopups() override { }
    void FullscreenOpaqueChanged() override { }
    void RegisterCustomScreenManager(std::string_view, ICustomScreenManager&) override { }
    std::vector<BaseScreen*> screens;
    Platform::Event<> changed;
};

// Access comes from the access manager's cache in the app; here it is at hand at once.
class CachedAccess final : public Commerce::Testing::ToonsAccessManagerStub {
public:
    Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> GetToonAccess(int, bool,
                                                                            Platform::CancellationToken) override
    {
        // Nothing is awaited, so the access check adds no request and no wait to the measured
        // time. Each call hands out the same shared object.
        co_return access;
    }
    const Protocol::EpisodeAccessData* GetEpisodeAccessData(const Protocol::ToonAccessData&, int) const override
    {
        return nullptr;
    }
    std::optional<DateTime> GetAccessExpiresAt(const Protocol::ToonAccessData&, int) const override
    {
        return std::nullopt;
    }
    Platform::Task<bool> UnlockEpisodeSilently(int, int, Commerce::AccessType) override { co_return false; }
    std::shared_ptr<Protocol::ToonAccessData> access = std::make_shared<Protocol::ToonAccessData>();
};

class NoTime final : public ITimeManager {
public:
    // The clock stands still, so time-dependent decisions come out the same in each iteration.
    DateTime UtcNow() const override { return DateTime(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Utc); }
    DateTime Now() const override { return UtcNow(); }
};

// The client over the loopback server, and the model over the client.
struct Rig {
    // Members are initialised in the order they are declared, not in the order of this list, and
    // each one uses only members declared above it. The process id in the folder name keeps two
    // runs at the same time from sharing, and deleting, one folder.
    Rig()
        : folder(std::filesystem::temp_directory_path() / ("quillora-bench-video-" + std::to_string(::getpid()))),
          folders(folder), device(folders, {}), http(loop), endpoints(settings, services, Server().Url("")),
          client(http, device, services, services, services, services, endpoints, services, services),
          accountStorage(services, storage), progress(client, services)
    {
        // The configuration has to be started before the model is made, since the model's
        // dependencies dereference config.gameBalance.
        if (!config.Start())
            throw std::runtime_error("the configuration did not start");
        client.Initialize();
        // Built in the constructor body, and held by pointer, because it can exist only after the
        // configuration has started and the client is initialised.
        model = std::make_unique<Media::VideoScreenManager>(
            Media::VideoScreenManager::Dependencies{screens, client, time, nullptr, nullptr, progress, accountStorage,
                                                    *config.gameBalance, access, services, subscriptions});
    }
    ~Rig()
    {
        // The model goes first because it was given references to the client and the other
        // members. The client is disposed next, and the folder is removed last, once both are
        // finished with it.
        model.reset();
        client.Dispose();
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Runs the loop on this thread until the task completes or the limit of 5000 is reached. The
    // result is true only for success, so a timeout counts as a failure just as an error does.
    // Callers must see true before they read GetResult().
    template <class T>
    bool Finish(const Platform::Task<T>& task)
    {
        loop.RunUntil([&task] { return task.IsCompleted(); }, 5000);
        return task.IsCompletedSuccessfully();
    }

    Config::Testing::ConfigServices config;
    // The loop belongs to config, so config must stay declared above this reference and everything
    // built on it.
    Platform::Loop& loop = config.loop;
    std::filesystem::path folder;
    Platform::DeviceFolders folders;
    Platform::DeviceInfo device;
    Platform::HttpClient http;
    Services services;
    AppSettings settings;
    ServerEndpointsConfig endpoints;
    Network::Client client;
    Reader::Testing::MemoryStorage storage;
    StorageSystem::AccountSpecificStorage accountStorage;
    Reader::ToonReadingProgressService progress;
    NoScreens screens;
    NoTime time;
    CachedAccess access;
    Commerce::Testing::SubscriptionManagerDouble subscriptions;
    std::unique_ptr<Media::VideoScreenManager> model;
};

void BM_ModelOpensTheShow(benchmark::State& state)
{
    // Built once, outside the timed loop, so starting the configuration and the client is not
    // measured.
    Rig rig;
    for (auto _ : state) {
        auto fetching = rig.model->GetToonById(ShowId, {});
        // The order matters: the result is read only if the task succeeded, and a null title is
        // also a failure. SkipWithError does not leave the loop by itself, hence the break.
        if (!rig.Finish(fetching) || !fetching.GetResult()) {
            state.SkipWithError("title failed");
            break;
        }
        auto building = rig.model->CacheToonVideos(fetching.GetResult(), AskedEpisode, {});
        // A playlist of 20 entries shows that all four pages were loaded, not just the one holding
        // the asked episode.
        if (!rig.Finish(building) || !building.GetResult() ||
            rig.model->GetPlaylist()->size() != static_cast<std::size_t>(Episodes)) {
            state.SkipWithError("playlist failed");
            break;
        }
        // The warming progress request belongs to the opening too.
        rig.loop.RunUntil([&rig] { return rig.progress.GetEpisodeProgressDataItems(ShowId, nullptr) != nullptr; },
                          5000);
        // Without this, the next pass would find the progress already cached, its wait above would
        // end at once, and it would time one request fewer.
        rig.progress.InvalidateCache(ShowId);
    }
}
BENCHMARK(BM_ModelOpensTheShow)->Unit(benchmark::kMicrosecond);

void BM_BareClientSendsTheSameRequests(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        auto title = std::make_shared<Protocol::GetToonByIdRequest>(ShowId);
        title->includeFlags = static_cast<Protocol::ToonIncludeFlags>(201);
        auto fetching = title->SendAsync(rig.client);
        auto progress = std::make_shared<Protocol::GetProgressRequestV2>(ShowId);
        if (!rig.Finish(fetching)) {
            state.SkipWithError("title failed");
            break;
        }
        // Sent once the title has arrived but not awaited until the end, so it overlaps with the
        // page and video requests.
        auto warming = progress->SendAsync(rig.client);
        auto pages = std::make_shared<Protocol::ListPublishedEpisodesRequest>(ShowId);
        pages->includeFlags = Protocol::EpisodeIncludeFlags::Media;
        bool failed = false;
        // The division gives 20 / 5 = 4 pages. It rounds down, so Episodes must stay a multiple of
        // PerPage or the last, partial page would not be requested.
        for (int page = 1; page <= Episodes / PerPage && !failed; ++page) {
            // One request object serves all the pages. Its page number changes only after the
            // previous send has finished, so the pages go out one after another.
            pages->page = page;
            auto sending = pages->SendAsync(rig.client);
            failed = !rig.Finish(sending);
        }
        auto video = std::make_shared<Protocol::GetVideoRequest>(ShowId, AskedEpisode);
        auto describing = video->SendAsync(rig.client);
        // The checks stop at the first failure, so after a failed page neither remaining task is
        // waited for.
        if (failed || !rig.Finish(describing) || !rig.Finish(warming)) {
            state.SkipWithError("requests failed");
            break;
        }
    }
}
BENCHMARK(BM_BareClientSendsTheSameRequests)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
