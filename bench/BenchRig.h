/*
 * Supplies the header-only pieces a benchmark assembles to draw screens without a window. A class
 * derived from AnsweringClient turns each URL into a response body, and SendRequest wraps that
 * body in a finished task. MainScreenRig::Open takes such a client, binds it with the rig's own
 * services, builds the screen under a canvas and attaches a presenter to the loop. Frames then run
 * on a manual clock, and AnyImageLoading can be asked between them whether pictures are
 * outstanding. ClientServices stands apart from the rig and implements the interfaces around the
 * back-end client with constants.
 */
#pragma once

// What the benchmarks share: a content client answering at once, the cover addresses on the
// development back end, the main screen alone on a headless canvas, and what the back-end client
// asks of the app around it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/di/Container.h"
#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/net/HttpClient.h"
#include "platform/render/SdlRenderer.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/window/FramePresenter.h"
#include "src/backend/client/Client.h"
#include "src/backend/client/IGameClient.h"
#include "src/discovery/MainScreen.h"
#include "src/series/SeriesFixture_testsupport.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/LoadableImage.h"

namespace BenchRig {

// Whether a shown picture below `root` is still on its way.
inline bool AnyImageLoading(const Platform::Node& root)
{
    // Images on inactive nodes and images without a URL are passed over: they have nothing under
    // way, and counting them could keep the answer true for good.
    for (auto* image : root.GetComponentsInChildren<Orvane::UI::LoadableImage>())
        if (image->GetNode().ActiveInHierarchy() && !image->Url().empty() && !image->IsLoaded())
            return true;
    return false;
}

// The vertical cover media of title `id` as the development back end serves its images.
inline std::string VerticalCoverMedia(const std::string& imagesRoot, int id)
{
    // With id 7 the name is imagesRoot followed by "/content/images/toon7-cover_vertical_", and
    // the two sizes below complete it to "226_339.webp" and "452_678.webp".
    const std::string name = imagesRoot + "/content/images/toon" + std::to_string(id) + "-cover_vertical_";
    // The result is a bare JSON array, to be placed as a field's value inside a larger answer.
    // `imagesRoot` goes in unescaped, so it must hold no quotes or backslashes.
    return R"([{"uuid": "c)" + std::to_string(id) + R"(", "collection": "cover_vertical", "urls": {"226w": ")" + name +
           R"(226_339.webp", "452w": ")" + name + R"(452_678.webp"}}])";
}

// A content client answering every request at once with 200 and `Answer(url)`.
class AnsweringClient : public Orvane::Protocol::IGameClient {
public:
    Platform::Event<>& OnReloadFailedRequests() override { return _reload; }
    Platform::Task<Orvane::Protocol::NetworkResponse>
    SendRequest(Orvane::Network::HttpMethod, std::string url, Orvane::Protocol::RequestHeaders, bool,
                Platform::CancellationToken, std::optional<std::string>, std::optional<std::string>) override
    {
        // The task is already complete when returned, so no loop frame is needed to finish it.
        // Method, headers, body and cancellation token are ignored: a cancelled request still gets
        // its 200.
        return Platform::Task<Orvane::Protocol::NetworkResponse>::FromResult({200, Answer(url)});
    }

protected:
    // Runs inside SendRequest on the caller's thread, so building a large body counts towards
    // whatever is being timed there.
    virtual std::string Answer(const std::string& url) const = 0;
    // Requests and responses share one listener list, so a listener added through either accessor
    // is also found through the other.
    Orvane::Utils::GenericListeners& GlobalRequestListeners() override { return _listeners; }
    Orvane::Utils::GenericListeners& GlobalResponseListeners() override { return _listeners; }

private:
    Platform::Event<> _reload;
    Orvane::Utils::GenericListeners _listeners;
};

// The main screen alone on a headless canvas of width x height at 120 frames a second, drawn by
// the software renderer; the caller registers the templates it needs before `Open`.
struct MainScreenRig {
    MainScreenRig(int width, int height) : _width(width), _height(height)
    {
        Platform::Screen::SetSize(width, height);
        // Each frame advances the loop's clock by about 8.33 ms however long it really takes, so
        // 120 frames are one second of app time on any machine.
        loop.SetManualFrameStep(1000.0 / 120.0);
    }
    ~MainScreenRig()
    {
        // The presenter refers to the renderer and must go first; both are gone before the global
        // screen size is reset.
        presenter.reset();
        renderer.reset();
        Platform::Screen::Reset();
    }
    // Members refer to each other by address, for example `loaders` to `http`, so a copy would
    // point into the original rig.
    MainScreenRig(const MainScreenRig&) = delete;
    MainScreenRig& operator=(const MainScreenRig&) = delete;

    // Call it once per rig, before running the frames to be measured. The container is handed the
    // caller's client itself, so keep that client alive as long as the rig.
    Orvane::Discovery::MainScreen& Open(Orvane::Protocol::IGameClient& client)
    {
        using namespace Orvane;
        container.Bind<Protocol::IGameClient>().FromInstance(client);
        container.Bind<Localization::ILocalizationManager>().FromInstance(texts);
        container.Bind<ITimeManager>().FromInstance(clock);
        container.Bind<Orvane::UI::ContentLoaderPool>().FromInstance(loaders);
        // Comes after the last binding and before Instantiate, which is given this container for
        // the screen's dependencies.
        container.Build();
        Platform::Node& canvas = scene.CreateNode("Canvas");
        canvas.AddComponent<Platform::Canvas>();
        canvas.AddComponent<Platform::GraphicRaycaster>();
        main = &Platform::TemplateRegistry::Shared().Instantiate(Discovery::MainScreen::TemplatePath, &canvas, true,
                                                                 &container);
        renderer = Platform::SdlRenderer::Software(_width, _height);
        Platform::FramePresenter::Options options;
        options.followScreen = true;
        presenter.emplace(loop, *renderer, options);
        // The pointer is not checked: the registered template must carry a MainScreen on its root
        // node.
        return *main->GetComponent<Discovery::MainScreen>();
    }

    // Declared first because the HTTP client, scene, event system and input driver are all
    // constructed from it; it is therefore destroyed after them.
    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::HttpClient http{loop};
    Orvane::UI::ContentLoaderPool loaders{&http};
    Orvane::Series::Testing::KeyTexts texts;
    Orvane::Series::Testing::ManualClock clock;
    Platform::Container container;
    Platform::Scene scene{loop};
    Platform::EventSystem events{loop};
    Platform::TestInputDriver input{loop, events};
    // Null until Open has run.
    Platform::Node* main = nullptr;
    std::unique_ptr<Platform::SdlRenderer> renderer;
    std::optional<Platform::FramePresenter> presenter;

private:
    // Kept from the constructor because the renderer is created later, in Open, and must match the
    // screen size set there.
    int _width;
    int _height;
};

// What the back-end client asks of the app around it, answered at once: texts are their keys,
// the user is signed in and nothing is sent anywhere.
struct ClientServices : Orvane::Localization::ILocalizationManager,
                        Orvane::Login::IAuthService,
                        Orvane::Login::IUserProfile,
                        Orvane::Analytics::IAnalyticsController,
                        Orvane::Analytics::IAppsFlyerManager,
                        Orvane::Analytics::IAdvertisingIdController,
                        Orvane::IServerUrlConfigProvider {
    using LocPair = Orvane::Localization::LocPair;
    // Serves both the "before" and the "after" language event. SetLanguage does nothing, so no
    // call on this struct raises it.
    Platform::Event<const std::string&> language;
    Platform::Event<> user, initialized;
    Orvane::Localization::CultureInfo culture{"en", "English"};
    Platform::Event<const std::string&>& OnLanguageChanged() override { return language; }
    Platform::Event<const std::string&>& OnBeforeLanguageChanged() override { return language; }
    std::string CurrentLanguageCode() const override { return "en"; }
    const Orvane::Localization::CultureInfo& CurrentCulture() const override { return culture; }
    void SetLanguage(const std::string&) override { }
    // Leaves the output string untouched and reports no translation, while GetStringByKey returns
    // the key itself; callers of the two see different outcomes for the same key.
    bool TryGetLocalizedValue(const std::string&, std::string&) const override { return false; }
    bool TryGetLocalizedValue(const std::string&, bool, std::string&) const override { return false; }
    std::string GetStringByKey(const std::string& key) const override { return key; }
    // The arguments are not substituted: whatever values are passed, the text is the plain key.
    std::string GetStringByKey(const std::string& key, const std::string&, const std::string&) const override
    {
        return key;
    }
    std::string GetStringByKey(const std::string& key, const LocPair&, const LocPair&) const override { return key; }
    std::string GetStringByKey(const std::string& key, const LocPair&, const LocPair&, const LocPair&) const override
    {
        return key;
    }
    std::string GetStringByKey(const std::string& key, const std::vector<LocPair>&) const override { return key; }
    std::optional<std::string> Token() const override { return std::string("bench-token"); }
    std::optional<std::string> Id() const override { return std::string("42"); }
    std::string GetDeviceUniqueId() const override { return "bench-device"; }
    Platform::Event<>& OnUserChanged() override { return user; }
    void SendEvent(std::string_view, Orvane::Analytics::AnalyticsOptions, bool,
                   const std::vector<Orvane::Analytics::EventParameter>&) override
    {
    }
    std::string AppsflyerId() const override { return "af"; }
    bool TryGetAdvertisingId(std::string& id) override
    {
        id = "gaid";
        return true;
    }
    // Says not initialized, and no method here raises `initialized`; code waiting for that event
    // goes on waiting unless the benchmark raises it.
    bool IsInitializedSuccessfully() const override { return false; }
    Platform::Event<>& OnInitialized() override { return initialized; }
    std::optional<Orvane::ServerUrlOverride> GetServerUrlConfig() override { return std::nullopt; }
};

} // namespace BenchRig
