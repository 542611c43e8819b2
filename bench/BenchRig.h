#pragma once

// What the scroll benchmarks over the main screen share: a content client answering at once, the
// cover addresses on the development back end, and the main screen alone on a headless canvas.
#include <memory>
#include <optional>
#include <string>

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
#include "src/backend/client/IGameClient.h"
#include "src/discovery/MainScreen.h"
#include "src/series/SeriesFixture_testsupport.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/LoadableImage.h"

namespace BenchRig {

// Whether a shown picture below `root` is still on its way.
inline bool AnyImageLoading(const Platform::Node& root)
{
    for (auto* image : root.GetComponentsInChildren<Orvane::UI::LoadableImage>())
        if (image->GetNode().ActiveInHierarchy() && !image->Url().empty() && !image->IsLoaded())
            return true;
    return false;
}

// The vertical cover media of title `id` as the development back end serves its images.
inline std::string VerticalCoverMedia(const std::string& imagesRoot, int id)
{
    const std::string name = imagesRoot + "/content/images/toon" + std::to_string(id) + "-cover_vertical_";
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
        return Platform::Task<Orvane::Protocol::NetworkResponse>::FromResult({200, Answer(url)});
    }

protected:
    virtual std::string Answer(const std::string& url) const = 0;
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
        loop.SetManualFrameStep(1000.0 / 120.0);
    }
    ~MainScreenRig()
    {
        presenter.reset();
        renderer.reset();
        Platform::Screen::Reset();
    }
    MainScreenRig(const MainScreenRig&) = delete;
    MainScreenRig& operator=(const MainScreenRig&) = delete;

    Orvane::Discovery::MainScreen& Open(Orvane::Protocol::IGameClient& client)
    {
        using namespace Orvane;
        container.Bind<Protocol::IGameClient>().FromInstance(client);
        container.Bind<Localization::ILocalizationManager>().FromInstance(texts);
        container.Bind<ITimeManager>().FromInstance(clock);
        container.Bind<UI::ContentLoaderPool>().FromInstance(loaders);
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
        return *main->GetComponent<Discovery::MainScreen>();
    }

    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::HttpClient http{loop};
    Orvane::UI::ContentLoaderPool loaders{&http};
    Orvane::Series::Testing::KeyTexts texts;
    Orvane::Series::Testing::ManualClock clock;
    Platform::Container container;
    Platform::Scene scene{loop};
    Platform::EventSystem events{loop};
    Platform::TestInputDriver input{loop, events};
    Platform::Node* main = nullptr;
    std::unique_ptr<Platform::SdlRenderer> renderer;
    std::optional<Platform::FramePresenter> presenter;

private:
    int _width;
    int _height;
};

} // namespace BenchRig
