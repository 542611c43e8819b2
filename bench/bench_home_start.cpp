// A returning user's start in process against the development back end on loopback, on a
// 1080 x 1920 headless screen: wall time from the app's construction to its first frame (the
// loading screen, the moment bench_startup calls the first frame) and to the first frame in
// which the home feed's "all" category has built its blocks, both from the same runs. The user
// accepted the terms and picked a title of the onboarding in an earlier start.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/FrameTiming.h"

#include <filesystem>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/scene/Screen.h"
#include "src/discovery/IOnboardingManager.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/home/HomeTab.h"
#include "src/discovery/home/HomeTabCategoryTab.h"
#include "src/discovery/onboarding/OnboardingScreen.h"
#include "src/discovery/onboarding/OnboardingToonCard.h"
#include "src/screens/ScreenManager.h"
#include "tests/e2e/AppStart_testsupport.h"

namespace {

using namespace Orvane;
using BenchFrames::Clock;
using BenchFrames::Ms;
namespace fs = std::filesystem;

Discovery::MainScreen* Main(E2e::AppStart& app)
{
    Platform::Container* managers = app.Managers();
    return managers ? managers->Resolve<ScreenManager>().FindScreen<Discovery::MainScreen>() : nullptr;
}

bool HomeFeedBuilt(E2e::AppStart& app)
{
    Discovery::MainScreen* main = Main(app);
    auto* home = main ? dynamic_cast<Discovery::HomeTab*>(main->HomeTab()) : nullptr;
    Discovery::HomeTabCategoryTab* all = home ? home->Category(Discovery::HomeTab::Tab::All) : nullptr;
    return all && !all->CreatedViews().empty();
}

// The first start of the user: the terms accepted, the onboarding's first title picked.
bool Prepare(const fs::path& data, const std::string& api, const std::string& community)
{
    E2e::AppStart app(E2e::AppStart::Environment(data, api, community));
    if (!app.FinishStart(60000) || !app.Managers())
        return false;
    Onboarding::OnboardingScreen* onboarding = nullptr;
    if (!app.WaitUntil([&] { return app.Managers()->Resolve<ScreenManager>().TryFindScreen(onboarding); }, 60000) ||
        onboarding->Cards().empty())
        return false;
    onboarding->Cards().front()->Select();
    return app.WaitUntil([&] { return Main(app) != nullptr; }, 60000) &&
           app.Get<Onboarding::IOnboardingManager>().IsOnboardingCompleted();
}

void BM_ReturningUserStartToHomeFeed(benchmark::State& state)
{
    Quillora::DevServer::DevServer server(Quillora::DevServer::DevServerOptions{0, ":memory:", 1, 0});
    const std::string api = "http://127.0.0.1:" + std::to_string(server.Start());
    Platform::Screen::SetSize(1080, 1920);
    Platform::Testing::TempFolder prepared;
    if (!Prepare(prepared.Path(), api, server.CommunityBaseUrl())) {
        state.SkipWithError("the first start did not reach the main screen");
        return;
    }
    std::vector<double> firstFrame, homeFeed;
    for (auto _ : state) {
        Platform::Testing::TempFolder data;
        fs::copy(prepared.Path(), data.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const auto started = Clock::now();
        E2e::AppStart app(E2e::AppStart::Environment(data.Path(), api, server.CommunityBaseUrl()));
        app.loop.RunFrames(1);
        const double frameMs = Ms(Clock::now() - started);
        if (!app.WaitUntil([&] { return HomeFeedBuilt(app); }, 60000)) {
            state.SkipWithError("the home feed was not built");
            break;
        }
        const double feedMs = Ms(Clock::now() - started);
        firstFrame.push_back(frameMs);
        homeFeed.push_back(feedMs);
        state.SetIterationTime(feedMs / 1000.0);
    }
    const auto mean = [](const std::vector<double>& values) {
        double sum = 0;
        for (double value : values)
            sum += value;
        return values.empty() ? -1.0 : sum / static_cast<double>(values.size());
    };
    state.counters["first_frame_ms"] = mean(firstFrame);
    state.counters["home_feed_ms"] = mean(homeFeed);
    Platform::Screen::Reset();
}
BENCHMARK(BM_ReturningUserStartToHomeFeed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
BENCHMARK_MAIN();
