// Cold start of `quillora --headless` as a whole process against the development back end on
// loopback: from the spawn to the first frame (the loading screen) and, for a returning user
// whose terms were accepted in an earlier run, to the first screen. A fresh install stops at
// the terms popup, so it gives the first frame only. With QUILLORA_BASELINE_BIN set to another
// build of the app (e.g. one of the main branch), each run of this build is paired with one of
// that build under the same load, and both are reported.
#include <chrono>
#include <thread>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/startup/AppPhases.h"
#include "devserver/DevServer.h"
#include "platform/di/AppContext.h"
#include "platform/render/SdlRenderer.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/window/FramePresenter.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/requests/ClientRequest.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/AccountSpecificStorageExtensions.h"
#include "src/core/startup/ManagersContainerCreator.h"
#include "src/core/startup/ManagersFacade.h"
#include "src/discovery/IOnboardingManager.h"
#include "src/discovery/onboarding/OnboardingScreen.h"
#include "src/discovery/onboarding/OnboardingToonCard.h"
#include "src/engagement/GdprController.h"
#include "src/reader/cells/ReadPageSlice.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/EarlyScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/series/cards/ItemCardEpisodeBase.h"
#include "src/series/page/ComicPageBase.h"
#include "src/series/page/ComicPageEpisodesListViewBase.h"
#include "src/series/page/ComicPageScreensManager.h"
#include "src/series/page/ComicPageViewsController.h"
#include "src/screens/UniversalPopup.h"

// POSIX leaves the declaration of this variable to the program; RunOnce passes it on, so the
// spawned app gets the environment of the benchmark.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The order of the members matters: they are initialised as declared, and the address in root is
// built from what Start() returns, so server has to come first.
struct BackEnd {
    Quillora::DevServer::DevServer server{Quillora::DevServer::DevServerOptions{0, ":memory:", 1}};
    std::string root = "http://127.0.0.1:" + std::to_string(server.Start());
};

// The back end starts on the first call and lives until the process ends, so every benchmark here
// talks to the same one.
BackEnd& Server()
{
    static BackEnd backEnd;
    return backEnd;
}

// Gives an empty folder under one parent per process, such as quillora-bench-startup-4711/fresh-0.
// Asking for a name again wipes what the earlier caller put there, so a folder still in use must
// not be requested a second time.
fs::path Scratch(const std::string& name)
{
    fs::path dir = fs::temp_directory_path() / ("quillora-bench-startup-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A data folder of a user who accepted the terms: one start in this process, the terms
// popup answered as a user would.
const fs::path& ReturningUserData()
{
    // The static runs the lambda once, on first use; later callers get the same path. The
    // in-process app is a local of the lambda and is destroyed before the path is handed out, so
    // nobody copies the folder while that app is alive.
    static const fs::path dir = [] {
        fs::path data = Scratch("returning");
        Platform::Loop loop(Platform::ClockMode::Manual);
        Platform::Scene scene(loop);
        Orvane::Startup::AppEnvironment environment;
        environment.options.dataDir = data.string();
        environment.options.apiRoot = Server().root;
        Orvane::Startup::RegisterAppTemplates();
        // Both lambdas capture environment by reference and the context takes the loop, so these
        // are declared before it: locals are destroyed in reverse order, the context first.
        Platform::AppContext context(
            loop, [&](Platform::Container& c) { Orvane::Startup::InstallProjectPhase(c, environment); },
            [&](Platform::Container& c) { Orvane::Startup::InstallEarlyPhase(c, environment); });
        context.Start();
        // The condition does more than test: on each check it also answers whatever the app is
        // currently asking, then reports whether the start has got far enough.
        loop.RunUntil(
            [&] {
                auto* top = dynamic_cast<Orvane::UniversalPopup*>(
                    context.Scene()->Resolve<Orvane::EarlyScreenManager>().GetTopScreen());
                // The cast gives null when another kind of screen is on top, and the header key
                // tells the terms popup from other popups, so no other popup gets its button
                // pressed.
                if (top && top->HeaderKey() == Orvane::Analytics::GdprController::TitleKey)
                    top->PressButton(0);
                // The first start offers the onboarding: this user picked its first title.
                auto* driver = context.Scene()->TryResolve<Orvane::ManagersContainerCreator>();
                // The managers appear partway through the start, so each step of this chain may
                // still be null on early checks; the next check tries again.
                if (Orvane::ManagersFacade* managers = driver ? driver->Managers() : nullptr) {
                    auto* screens = managers->Container().TryResolve<Orvane::ScreenManager>();
                    auto* onboarding = screens ? screens->FindScreen<Orvane::Onboarding::OnboardingScreen>() : nullptr;
                    // The screen can be there before its cards are, and front() on an empty list
                    // is undefined, so the pick waits for the first card.
                    if (onboarding && !onboarding->Cards().empty())
                        onboarding->Cards().front()->Select();
                }
                // Either sign ends the start: the first screen is visible, or picking a title has
                // completed the onboarding.
                return Orvane::Startup::IsFirstScreenShown(context.Scene()) ||
                       context.Scene()->Resolve<Orvane::Onboarding::IOnboardingManager>().IsOnboardingCompleted();
            },
            30000);
        return data;
    }();
    return dir;
}

// Milliseconds from the spawn. -1 means that the line was never seen, which is how callers
// recognise a start that failed.
struct Times {
    double firstFrameMs = -1;
    double firstScreenMs = -1;
};

// Spawns the app, reads its start-time lines as they come and stops it once it has shown
// what `waitForScreen` asks for; times are taken here, from just before the spawn.
Times RunOnce(const char* binary, const fs::path& data, bool waitForScreen)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the write end of the pipe, and the read end, which
    // belongs to the parent, is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string dataDir = data.string();
    // The first call to Server() starts the back end, so it is made here, before the clock is
    // read, and its start is not counted in the app's time.
    const std::string api = Server().root;
    std::vector<std::string> args = {binary, "--headless", "--start-times", "--data-dir", dataDir, "--api", api};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay alive and unchanged until the
    // spawn has returned. The closing null is required by the exec family.
    argv.reserve(args.size() + 1);
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    Times times;
    // Read directly before the spawn, so the creation and loading of the process count towards
    // both times.
    const auto spawned = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // This variant does not search PATH, so binary has to be a usable path. It returns an error
    // number instead of setting errno, hence the test against 0.
    const int failed = posix_spawn(&pid, binary, &actions, nullptr, argv.data(), environ);
    // Right after this the parent closes its own copy of the write end. Were it left open, fgets
    // would never see the end of the stream when the app exits early, and the loop below would
    // hang.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (failed != 0) {
        ::close(out[0]);
        return times;
    }
    FILE* lines = ::fdopen(out[0], "r");
    char line[256];
    // Ends when the wanted lines have come or when the app closes its output. In the second case
    // the missing times stay at -1.
    while (std::fgets(line, sizeof line, lines)) {
        // The clock is read before the line is examined, so the text handling here is not part of
        // the time.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - spawned).count();
        const std::string text(line);
        if (text.starts_with("first-frame"))
            times.firstFrameMs = ms;
        if (text.starts_with("first-screen"))
            times.firstScreenMs = ms;
        // With a first frame at 180 ms and a first screen at 420 ms, a fresh install stops at the
        // first line, while a returning user's run reads on to the second.
        if (times.firstFrameMs >= 0 && (!waitForScreen || times.firstScreenMs >= 0))
            break;
    }
    ::kill(pid, SIGTERM);
    // Waiting for the child removes its process entry and keeps this run from overlapping the next
    // one. Until then the pid cannot be reused, so the signal above reaches the right process even
    // if the app had already exited.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // This also closes the read end of the pipe, which the stream took over in fdopen.
    std::fclose(lines);
    return times;
}

// Publishes the mean of the values as a counter: 180, 200 and 220 give 200. With no values it
// shows -1 instead of dividing by zero.
void Report(benchmark::State& state, const std::vector<double>& values, const char* name)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    state.counters[name] = values.empty() ? -1.0 : sum / static_cast<double>(values.size());
}

// The build to compare with, or null.
const char* Baseline()
{
    // A variable that is set but empty counts as not set.
    const char* path = std::getenv("QUILLORA_BASELINE_BIN");
    return path != nullptr && *path != '\0' ? path : nullptr;
}

void BM_ColdStartFreshInstallToFirstFrame(benchmark::State& state)
{
    std::vector<double> firstFrame, baseFrame;
    int run = 0;
    for (auto _ : state) {
        // Each run gets a new, empty data folder, because a second start in the same folder would
        // no longer be a fresh install.
        const Times times = RunOnce(QUILLORA_BIN, Scratch("fresh-" + std::to_string(run++)), false);
        if (times.firstFrameMs < 0) {
            state.SkipWithError("the app showed no frame");
            break;
        }
        firstFrame.push_back(times.firstFrameMs);
        // The library expects seconds for manual time. Setting up the folder and stopping the app
        // are therefore left out of the result.
        state.SetIterationTime(times.firstFrameMs / 1000.0);
        // The counter has already moved on, so the run in fresh-0 is paired with fresh-base-1. The
        // baseline goes into its own counter and not into the iteration time.
        if (const char* baseline = Baseline())
            baseFrame.push_back(RunOnce(baseline, Scratch("fresh-base-" + std::to_string(run)), false).firstFrameMs);
    }
    Report(state, firstFrame, "first_frame_ms");
    if (Baseline())
        Report(state, baseFrame, "baseline_first_frame_ms");
}
// The count is fixed because each iteration starts a whole process; the library would otherwise
// choose the number of iterations itself.
BENCHMARK(BM_ColdStartFreshInstallToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ColdStartReturningUserToFirstScreen(benchmark::State& state)
{
    // Taken before the loop, so the one long start that prepares the folder falls outside the
    // iterations.
    const fs::path& prepared = ReturningUserData();
    std::vector<double> firstFrame, firstScreen, baseFrame, baseScreen;
    int run = 0;
    // Every start works on its own copy, so what one run writes cannot make the next one faster or
    // slower, and the prepared folder stays as it was.
    const auto copy = [&](const std::string& name) {
        fs::path data = Scratch(name);
        fs::copy(prepared, data, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return data;
    };
    for (auto _ : state) {
        // The reported time is set by hand below; the pause keeps the copying out of the CPU time
        // as well.
        state.PauseTiming();
        const fs::path data = copy("returning-" + std::to_string(run++));
        state.ResumeTiming();
        const Times times = RunOnce(QUILLORA_BIN, data, true);
        if (times.firstScreenMs < 0) {
            state.SkipWithError("the app reached no first screen");
            break;
        }
        firstFrame.push_back(times.firstFrameMs);
        firstScreen.push_back(times.firstScreenMs);
        state.SetIterationTime(times.firstScreenMs / 1000.0);
        if (const char* baseline = Baseline()) {
            const Times base = RunOnce(baseline, copy("returning-base-" + std::to_string(run)), true);
            baseFrame.push_back(base.firstFrameMs);
            baseScreen.push_back(base.firstScreenMs);
        }
    }
    Report(state, firstFrame, "first_frame_ms");
    Report(state, firstScreen, "first_screen_ms");
    if (Baseline()) {
        Report(state, baseFrame, "baseline_first_frame_ms");
        Report(state, baseScreen, "baseline_first_screen_ms");
    }
}
BENCHMARK(BM_ColdStartReturningUserToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A link of the app's scheme to the first episode of the catalogue's first title of a type.
std::string FirstEpisodeLink(const std::string& type)
{
    httplib::Client client("127.0.0.1", Server().server.Port());
    const httplib::Result result =
        client.Get("/api/v2/toons/toons?filter[type]=" + type + "&per_page=1&include=episodes");
    // An empty result means that the request itself failed, so it is tested before the status is
    // read. The caller then gets an empty link.
    if (!result || result->status != 200)
        return {};
    const nlohmann::json toons = nlohmann::json::parse(result->body);
    // The payload is the title's semantic id. The object is sent as JSON text inside a single
    // query value, so its quotes and braces have to be escaped, or the link could not be parsed as
    // a URL.
    const nlohmann::json link = {{"categoryType", "AppContent"},
                                 {"payload", toons["data"][0]["semantic_id"].get<std::string>()}};
    return "quillora://open?deep_link_value=" + Orvane::Protocol::ClientRequestBase::EscapeQueryValue(link.dump());
}

// Selects the start that RestingApp makes: TermsPopup uses an empty folder, the others a returning
// user's data, and Comic and Novel add a link to open.
enum class Resting { TermsPopup, MainScreen, Comic, Novel };

// The managers container once the start has made it, or null.
Platform::Container* ManagersOf(Platform::Container* early)
{
    auto* driver = early ? early->TryResolve<Orvane::ManagersContainerCreator>() : nullptr;
    Orvane::ManagersFacade* managers = driver ? driver->Managers() : nullptr;
    return managers ? &managers->Container() : nullptr;
}

// The reader of the managers container has its first screenful in.
bool ReaderSettled(Platform::Container* early)
{
    Platform::Container* managers = ManagersOf(early);
    auto* reader = managers ? managers->TryResolve<Orvane::Reader::ReadPageScreenManager>() : nullptr;
    // A reader that is absent, has no screen yet or is still loading is not settled; the caller
    // asks again on its next check.
    if (!reader || !reader->Screen() || reader->IsLoading())
        return false;
    // Cells that are not page slices are passed over. A slice in any state but Success holds the
    // answer at false, so a page that fails to load ends in the caller's time limit.
    for (auto* cell : reader->Screen()->Scroller()->ActiveCellViews())
        if (auto* slice = dynamic_cast<Orvane::Reader::ReadPageSlice*>(cell);
            slice && slice->LoadingState() != Orvane::Reader::ReadPageSlice::State::Success)
            return false;
    return true;
}

// A frame of a screen at rest against a frame drawn in full, on a phone-sized headless screen
// (1080 x 1920), in this process: the terms popup over the loading screen of a fresh install, a
// returning user's main screen, and the reader opened by a link on a comic and on a novel.
struct RestingApp {
    explicit RestingApp(Resting what)
    {
        const bool returning = what != Resting::TermsPopup;
        // Set before the app is built, so that its screens are laid out at the size of the
        // renderer created below.
        Platform::Screen::SetSize(1080, 1920);
        environment.options.dataDir = returning ? ReturningUserCopy().string() : Scratch("resting-fresh").string();
        environment.options.apiRoot = Server().root;
        if (what == Resting::Comic || what == Resting::Novel)
            environment.options.deepLink = FirstEpisodeLink(what == Resting::Comic ? "comic" : "novel");
        Orvane::Startup::RegisterAppTemplates();
        context = std::make_unique<Platform::AppContext>(
            loop, [&](Platform::Container& c) { Orvane::Startup::InstallProjectPhase(c, environment); },
            [&](Platform::Container& c) { Orvane::Startup::InstallEarlyPhase(c, environment); });
        context->Start();
        renderer = Platform::SdlRenderer::Software(1080, 1920);
        Platform::FramePresenter::Options options;
        options.followScreen = true;
        presenter = std::make_unique<Platform::FramePresenter>(loop, *renderer, options);
        // Each kind of screen has its own sign of arrival: a settled reader, the first screen, or
        // the terms popup on top. Running into the limit leaves ready false.
        ready = loop.RunUntil(
            [&] {
                if (what == Resting::Comic || what == Resting::Novel)
                    return ReaderSettled(context->Scene());
                if (returning)
                    return Orvane::Startup::IsFirstScreenShown(context->Scene());
                auto* top = dynamic_cast<Orvane::UniversalPopup*>(
                    context->Scene()->Resolve<Orvane::EarlyScreenManager>().GetTopScreen());
                return top && top->HeaderKey() == Orvane::Analytics::GdprController::TitleKey;
            },
            30000);
        // Past every move and fade, and what was loading has come in.
        for (int settle = 0; settle < 3; ++settle) {
            // Three rounds move the loop's clock on by 18000 in total, and the two frames after
            // each jump let work that has come due take effect.
            loop.Advance(6000);
            loop.RunFrames(2);
        }
        std::uint64_t drawn = presenter->DrawnFrames();
        int quiet = 0;
        // An arrival that failed above stays failed, because the second wait is then skipped.
        ready = ready && loop.RunUntil(
                             [&] {
                                 // Rest means 100 checks in a row without a new drawn frame. A
                                 // draw after 60 quiet checks sets the count back to 0, so a
                                 // screen that keeps animating runs into the limit and is reported
                                 // as not ready.
                                 quiet = presenter->DrawnFrames() == drawn ? quiet + 1 : 0;
                                 drawn = presenter->DrawnFrames();
                                 return quiet >= 100;
                             },
                             30000);
    }
    // The presenter goes first because it was given the loop and the renderer. Both resets are
    // explicit because members are otherwise destroyed after this body, which would put the shared
    // screen size back while the app still exists.
    ~RestingApp()
    {
        presenter.reset();
        context.reset();
        Platform::Screen::Reset();
    }

    // The copy has one fixed name and is wiped on each call, so two of these apps must not be
    // alive together.
    static fs::path ReturningUserCopy()
    {
        fs::path data = Scratch("resting-returning");
        fs::copy(ReturningUserData(), data, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return data;
    }

    // Declared ahead of everything that is given the loop or refers to environment, so that these
    // are destroyed last.
    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::Scene scene{loop};
    Orvane::Startup::AppEnvironment environment;
    std::unique_ptr<Platform::AppContext> context;
    std::unique_ptr<Platform::SdlRenderer> renderer;
    std::unique_ptr<Platform::FramePresenter> presenter;
    bool ready = false;
};

void RestingFrames(benchmark::State& state, Resting what, bool full)
{
    // Built outside the timed loop. The library may call the benchmark several times while it
    // looks for an iteration count, and each call starts the app anew.
    RestingApp app(what);
    if (!app.ready) {
        state.SkipWithError("the screen did not come to rest");
        return;
    }
    // Time stands still: the frames measured are the same resting frame, not a start that times out.
    app.loop.SetManualFrameStep(0);
    // The draws made while the app started are subtracted, so the counter covers the measured
    // frames alone.
    const std::uint64_t before = app.presenter->DrawnFrames();
    for (auto _ : state) {
        // Marks the picture as out of date, so the frame has to be drawn although nothing changed.
        // Without it the frame costs what the loop does when there is nothing new to show.
        if (full)
            app.presenter->Invalidate();
        app.loop.RunFrame();
    }
    // A total over all iterations, not a mean: near 0 for idle frames, and growing with the
    // iteration count for full ones.
    state.counters["draws"] = static_cast<double>(app.presenter->DrawnFrames() - before);
}

// Read this together with the full-frame benchmark that follows: the difference is the drawing
// saved at rest. The other screens come in the same pairs.
void BM_TermsPopupIdleFrame(benchmark::State& state)
{
    RestingFrames(state, Resting::TermsPopup, false);
}
BENCHMARK(BM_TermsPopupIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_TermsPopupFullFrame(benchmark::State& state)
{
    RestingFrames(state, Resting::TermsPopup, true);
}
BENCHMARK(BM_TermsPopupFullFrame)->Unit(benchmark::kMicrosecond);

void BM_MainScreenIdleFrame(benchmark::State& state)
{
    RestingFrames(state, Resting::MainScreen, false);
}
BENCHMARK(BM_MainScreenIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_MainScreenFullFrame(benchmark::State& state)
{
    RestingFrames(state, Resting::MainScreen, true);
}
BENCHMARK(BM_MainScreenFullFrame)->Unit(benchmark::kMicrosecond);

void BM_ComicReaderIdleFrame(benchmark::State& state)
{
    RestingFrames(state, Resting::Comic, false);
}
BENCHMARK(BM_ComicReaderIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_ComicReaderFullFrame(benchmark::State& state)
{
    RestingFrames(state, Resting::Comic, true);
}
BENCHMARK(BM_ComicReaderFullFrame)->Unit(benchmark::kMicrosecond);

void BM_NovelReaderIdleFrame(benchmark::State& state)
{
    RestingFrames(state, Resting::Novel, false);
}
BENCHMARK(BM_NovelReaderIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_NovelReaderFullFrame(benchmark::State& state)
{
    RestingFrames(state, Resting::Novel, true);
}
BENCHMARK(BM_NovelReaderFullFrame)->Unit(benchmark::kMicrosecond);

// The card of the episode to read is laid out on the page.
bool SelectedCardShown(Orvane::Series::ComicPageBase& page)
{
    Orvane::Series::ComicPageEpisodesListViewBase* list = page.ViewsController()->EpisodesListView();
    // An episode number of 0 stands for no episode to read, so there is no card to look for.
    if (list == nullptr || list->EpisodeNumberToRead() == 0)
        return false;
    // Cards that are inactive or have no episode are skipped. The first one with the right number
    // decides, and it counts as shown once layout has given it a height.
    for (Orvane::Series::ItemCardEpisodeBase* card : list->Cards())
        if (card->GetNode().ActiveInHierarchy() && card->EpisodeResource() &&
            card->EpisodeResource()->number == list->EpisodeNumberToRead())
            return card->GetNode().Transform().GetWorldRect().height > 0;
    return false;
}

// A returning user on the main screen opens a comic's page whose third episode was read last,
// in frames paced at 120 a second: frames from `Open` to the frame that shows that episode's
// card, and how many of them came after the frame that brought the page's last answer (its
// access, progress and every episodes page; 0: the card is in that very frame).
void BM_SeriesPageOpenToSelectedCard(benchmark::State& state)
{
    RestingApp app(Resting::MainScreen);
    // A failed start also gives null here, so the single check below covers both cases.
    Platform::Container* managers = app.ready ? ManagersOf(app.context->Scene()) : nullptr;
    httplib::Client client("127.0.0.1", Server().server.Port());
    const httplib::Result result = client.Get("/api/v2/toons/toons?filter[type]=comic&per_page=20&include=episodes");
    if (managers == nullptr || !result || result->status != 200) {
        state.SkipWithError("no main screen or no catalogue");
        return;
    }
    const nlohmann::json catalogue = nlohmann::json::parse(result->body);
    std::vector<nlohmann::json> comics;
    // The third episode is read by index further down, so shorter titles are left out.
    for (const nlohmann::json& title : catalogue["data"])
        if (title["episodes"].size() >= 3)
            comics.push_back(title);
    if (comics.empty()) {
        state.SkipWithError("no comic with three episodes");
        return;
    }
    auto& pages = managers->Resolve<Orvane::Series::ComicPageScreensManager>();
    auto& storage = managers->Resolve<Orvane::StorageSystem::AccountSpecificStorage>();
    auto& screens = managers->Resolve<Orvane::ScreenManager>();
    constexpr double FrameMs = 1000.0 / 120.0;
    // One frame moves the app's clock by about 8.33 ms, the same step as the real pacing below, so
    // animations and server answers keep their true proportion.
    app.loop.SetManualFrameStep(FrameMs);

    std::vector<double> total, afterAnswer;
    std::size_t next = 0;
    for (auto _ : state) {
        // Goes round the list: with four comics, ten iterations take 0, 1, 2, 3, 0, 1, 2, 3, 0, 1.
        const nlohmann::json& title = comics.at(next++ % comics.size());
        auto toon = std::make_shared<Orvane::Protocol::ToonResource>();
        toon->id = title["id"].get<int>();
        toon->type = title["type"].get<std::string>();
        toon->title = title["title"].get<std::string>();
        // Saved before Open, so the page finds the third episode as the last one read when it
        // loads.
        Orvane::StorageSystem::AccountSpecificStorageExtensions::SaveReadEpisodeId(
            storage, toon->id, title["episodes"][2]["id"].get<int>());
        const std::string type = Orvane::Series::ComicPageScreensManager::GetComicPageType(*toon);

        int frames = 0;
        // Both marks hold the number of the frame in which the event was first seen, and -1 until
        // then.
        int answered = -1;
        int shown = -1;
        const auto start = std::chrono::steady_clock::now();
        pages.Open(toon);
        // Gives up after 1200 frames, which is 10 seconds at this pace.
        while (shown < 0 && frames < 1200) {
            // Real waiting is needed because the back end answers in real time. Deadlines are
            // counted from the start, so frame 12 is due at 100 ms even if an earlier one ran
            // late, and delays do not add up.
            std::this_thread::sleep_until(start + std::chrono::duration<double, std::milli>(FrameMs * frames));
            app.loop.RunFrame();
            ++frames;
            // Looked up again in each frame, since the page instance may not exist yet right after
            // Open.
            const auto found = pages.ScreenInfoByType().find(type);
            Orvane::Series::ComicPageBase* page =
                found == pages.ScreenInfoByType().end() ? nullptr : found->second.instance;
            // An instance can still hold another title, and its cards must not be taken for those
            // of the new one.
            if (page == nullptr || !page->ToonResource() || page->ToonResource()->id != toon->id)
                continue;
            // Noted once and tested before the card, so both can fall in the same frame and give a
            // difference of 0. A card that is visible earlier is not counted until the last answer
            // is in.
            if (answered < 0 && page->IsInitialized() && page->MultipageRequest() &&
                page->MultipageRequest()->IsEverythingLoaded())
                answered = frames;
            if (answered >= 0 && SelectedCardShown(*page))
                shown = frames;
        }
        if (shown < 0) {
            state.SkipWithError("the selected card never showed");
            break;
        }
        total.push_back(shown);
        afterAnswer.push_back(shown - answered);
        // The time follows from the frame count and not from the clock: 15 frames give 125 ms,
        // passed as 0.125 seconds.
        state.SetIterationTime(frames * FrameMs / 1000.0);
        state.PauseTiming();
        // Back to the main screen, so that the next Open starts from the same place; the advances
        // that follow let the closing finish.
        screens.CloseScreensExceptMain();
        for (int settle = 0; settle < 3; ++settle)
            app.loop.Advance(1000);
        state.ResumeTiming();
    }
    Report(state, total, "frames_to_card");
    Report(state, afterAnswer, "frames_after_last_answer");
}
BENCHMARK(BM_SeriesPageOpenToSelectedCard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
