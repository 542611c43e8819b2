#pragma once

#include "app/startup/AppPhases.h"
#include "platform/di/AppContext.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Scene.h"
#include "src/ui/carousel/InfiniteCarousel.h"
#include "src/ui/carousel/InfiniteCarouselAutoScroller.h"
#include "src/reader/navigation/BreathAnimation.h"
#include "src/core/startup/ManagersContainerCreator.h"

#include <filesystem>
#include <functional>
#include <string>

namespace Orvane {
class UniversalPopup;
namespace Login {
class AuthService;
class UserProfile;
} // namespace Login
namespace Network {
class Client;
} // namespace Network
} // namespace Orvane

namespace Orvane::E2e {

// The app as main() builds it, through its phase tables, on the manual clock: only the
// clock, the data folder, the server address, the device's identity and the answers of the
// phone SDK stand-ins are the test's.
// Every wait for real I/O goes through WaitUntil, with a generous real-time limit.
class AppStart {
public:
    // The environment of a test start: headless, a fixed app version and an English device.
    static Startup::AppEnvironment Environment(const std::filesystem::path& dataDir, const std::string& apiRoot,
                                               const std::string& communityRoot = {});

    // `deepLink`: a link of the app's scheme on the command line (--deep-link).
    AppStart(const std::filesystem::path& dataDir, const std::string& apiRoot,
             ManagersContainerCreator::Settings driver = {}, std::string deepLink = {});
    explicit AppStart(Startup::AppEnvironment environment);
    ~AppStart();
    AppStart(const AppStart&) = delete;
    AppStart& operator=(const AppStart&) = delete;

    Platform::Container& Project() { return context->Project(); }
    // The container of the current scene load.
    Platform::Container& Early() { return *context->Scene(); }
    template <class T>
    T& Get()
    {
        return Early().Resolve<T>();
    }
    ManagersContainerCreator& Driver() { return Get<ManagersContainerCreator>(); }
    // The managers container once the driver has built it, else null.
    Platform::Container* Managers();
    int SceneLoads() const { return context->SceneLoadCount(); }

    Network::Client& Client();
    Login::AuthService& Auth();
    Login::UserProfile& Profile();
    // The driver's start task of a start service of the current scene load; Bound is the type
    // the service is bound under when it is bound only under its interfaces.
    template <class T, class Bound = T>
    Platform::Task<> StartTaskOf()
    {
        return Driver().StartTaskOf(dynamic_cast<T&>(Get<Bound>()));
    }

    // The top popup of the start-up stack, or null.
    UniversalPopup* StartPopup();
    // The terms popup while it is on top of the start-up stack, or null.
    UniversalPopup* TermsPopup();
    // Taps the terms popup's "yes_btn"; false when there is no such popup or button.
    bool AcceptTerms();
    // Runs the start to its end, accepting the terms whenever they are asked for, as a user
    // on a fresh install does.
    bool FinishStart(double ms = 30000);

    // The app-services SDK's analytics file with everything logged so far written out.
    std::filesystem::path FlushedAnalyticsFile();
    // The attribution SDK's file with everything sent so far written out.
    std::filesystem::path FlushedAttributionFile();

    bool WaitUntil(const std::function<bool()>& pred, double ms = 30000) { return loop.RunUntil(pred, ms); }
    // Before a picture: a long step a frame, so whatever starts in any of them, one animation
    // after another (a fade, then the tint it hands over to), has ended; then two plain frames.
    // Breathing buttons loop from whenever they appeared, so they are put at rest.
    void Settle()
    {
        // Auto-scrolled carousels stop on their first panel: how far they went depends on how
        // many frames the answers took.
        for (const auto& root : scene.Roots())
            for (UI::InfiniteCarouselAutoScroller* scroller :
                 root->GetComponentsInChildren<UI::InfiniteCarouselAutoScroller>()) {
                scroller->SetEnabled(false);
                if (auto* carousel = scroller->GetNode().GetComponent<UI::InfiniteCarousel>();
                    carousel != nullptr && carousel->PanelsCount() > 0) {
                    carousel->SetSelectedPanelIndex(0);
                    carousel->CompleteAnimationInstantly();
                }
            }
        for (int step = 0; step < 5; ++step)
            loop.Advance(1000);
        for (const auto& root : scene.Roots())
            for (Reader::BreathAnimation* breath : root->GetComponentsInChildren<Reader::BreathAnimation>())
                breath->Kill();
        loop.RunFrames(2);
    }
    template <class T>
    bool WaitFor(const Platform::Task<T>& task, double ms = 30000)
    {
        return loop.RunUntil([&] { return task.IsCompleted(); }, ms);
    }
    // Every start task has completed.
    bool WaitForStart(double ms = 30000);

    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::Scene scene{loop};
    Startup::AppEnvironment environment;
    std::unique_ptr<Platform::AppContext> context;
};

} // namespace Orvane::E2e
