/*
 * Runs the app as a process: reads the options, sets up the loop, scene, input and display, starts
 * the app context, runs frames until a quit or the frame limit, and then saves a screenshot if one
 * was asked for. The parts are locals of main that refer to earlier ones, so the order of
 * declaration matters: they are destroyed in reverse. The exit code is 2 for a bad command line, 1
 * for a failed start or an unsaved screenshot and 0 otherwise.
 */
#include "app/AppOptions.h"
#include "app/startup/AppPhases.h"

#include "platform/di/AppContext.h"
#include "platform/input/EventSystem.h"
#include "platform/scene/Scene.h"
#include "platform/render/ImageEncoder.h"
#include "platform/webview/WebViewFactory.h"
#include "platform/window/Display.h"

#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <vector>

namespace {

// Shared by the signal handler and the loop's input phase. It is atomic because a signal can
// interrupt the program at nearly any point, where little more than such a store is allowed.
std::atomic<bool> g_stopRequested{false};

void RequestStop(int)
{
    g_stopRequested.store(true);
}

} // namespace

int main(int argc, char** argv)
{
    // Taken first, so the times printed for --start-times include parsing and set-up.
    const auto launched = std::chrono::steady_clock::now();
    Orvane::AppOptions options;
    std::string error;
    if (!Orvane::ParseAppOptions(argc, argv, options, error)) {
        std::cerr << "quillora: " << error << "\n"
                  << "Try 'quillora --help'.\n";
        return 2;
    }
    // Reached only when the whole command line was good, so --help beside a bad option gives the
    // error instead.
    if (options.help) {
        std::cout << Orvane::AppUsage();
        return 0;
    }

    // A signal that comes during start-up is not lost: the flag stays set and the first input
    // phase acts on it.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    Platform::Loop loop(Platform::ClockMode::Real);
    loop.SetTargetFrameRate(120);
    // Signals only set a flag; the loop itself quits between frames.
    Platform::Subscription stopWatch = loop.AddPhaseHandler(Platform::FramePhase::Input, [&loop] {
        if (g_stopRequested.load())
            loop.Quit();
    });

    Platform::Scene scene(loop);
    Platform::EventSystem events(loop);
    Platform::Display::Options displayOptions;
    displayOptions.headless = options.headless;
    Platform::Display display(loop, events, displayOptions);
    // The display can come up without a window although one was wanted; the run then goes on
    // headless and says why.
    if (!options.headless && !display.IsWindowed())
        std::cout << "quillora: " << display.HeadlessReason() << ", running headless\n";
    // Web pages are windows of their own, kept over the app's drawing area.
    if (Platform::Window* window = display.GetWindow())
        Platform::SetWebViewHost([window] {
            // Read anew at each call, so the answer follows a window that was moved or resized.
            const Platform::Window::DesktopArea area = window->GetDesktopArea();
            return std::optional<Platform::WebViewHostArea>(
                Platform::WebViewHostArea{area.x, area.y, area.width, area.height, area.nativeId});
        });

    // The project container lives for the process; the scene container is rebuilt on reload.
    Orvane::Startup::AppEnvironment environment;
    // The phase callbacks hold environment by reference, so it has to be filled before Start and
    // declared ahead of context to outlive it.
    environment.options = options;
    Orvane::Startup::RegisterAppTemplates();
    Platform::AppContext context(
        loop,
        [&environment](Platform::Container& project) { Orvane::Startup::InstallProjectPhase(project, environment); },
        [&environment](Platform::Container& early) { Orvane::Startup::InstallEarlyPhase(early, environment); });
    try {
        context.Start();
    } catch (const std::exception& e) {
        std::cerr << "quillora: unable to start: " << e.what() << "\n";
        return 1;
    }

    // For the start-up benchmark: when the first frame (the loading screen) and the first
    // screen were shown, in milliseconds since launch.
    bool firstFrameShown = false;
    bool firstScreenShown = false;
    // Declared outside the if so that the subscription is still held while the loop runs; without
    // --start-times it stays empty.
    Platform::Subscription startTimes;
    if (options.startTimes)
        startTimes = loop.AddPhaseHandler(Platform::FramePhase::EndOfFrame, [&] {
            const auto since = [&] {
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched).count();
            };
            // The flags let each line print once, and both may come in the same frame. std::endl
            // flushes, so a program reading the output gets the line right away.
            if (!firstFrameShown) {
                firstFrameShown = true;
                std::cout << "first-frame " << since() << std::endl;
            }
            // The flag is tested first, which ends the look into the container once the screen was
            // seen. The scene container is asked for each time because a reload replaces it.
            if (!firstScreenShown && Orvane::Startup::IsFirstScreenShown(context.Scene())) {
                firstScreenShown = true;
                std::cout << "first-screen " << since() << std::endl;
            }
        });

    loop.Run(options.frames);
    if (!options.screenshot.empty()) {
        int width = 0;
        int height = 0;
        // Capture sets width and height, and the steps below need the same pair to read the
        // pixels. The web pages have to be drawn in before the PNG is written.
        std::vector<std::uint8_t> pixels = display.Presenter().Capture(width, height);
        // The pages' own pictures go over the frame, where their windows are.
        context.Project().Resolve<Platform::IWebViewFactory>().CompositeInto(pixels, width, height);
        std::string why;
        if (!Platform::ImageEncoder::WritePng(options.screenshot, width, height, pixels, &why)) {
            std::cerr << "quillora: unable to save the screenshot " << options.screenshot << ": " << why << "\n";
            return 1;
        }
    }
    Platform::EngineLog::Log("Quillora stopped after " + std::to_string(loop.FrameCount()) + " frames");
    return 0;
}
