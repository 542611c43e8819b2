#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/di/IInitializable.h"
#include "platform/media/ObjectPool.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "src/core/config/records/VideoPreviewConfig.h"
#include "src/media/preview/VideoPreviewSession.h"

namespace Platform {
class Container;
class IPreviewPlayer;
class Node;
class IPreviewPlayerFactory;
class RawImage;
class RenderTexture;
} // namespace Platform
namespace Orvane::UI {
class ContentLoader;
class ContentLoaderPool;
} // namespace Orvane::UI

namespace Orvane {

class ApplicationFocusDispatcher;
namespace Config {
class GameBalanceController;
}

// The scene's one preview player service: downloads each clip once per run into the temporary
// cache, lends the views pooled players and render textures, pauses every preview while the app
// is in the background. Main thread only.
class VideoPreviewController final : public Platform::Component, public Platform::IInitializable {
public:
    static constexpr std::string_view LogChannel = "VideoPreviewController";

    // The scene's controller on a node of its own; it takes its services from the container when
    // the container initialises it.
    static VideoPreviewController& CreateUnder(Platform::Node& parent, Platform::Container& container);
    void Initialize() override;

    void Construct(Config::GameBalanceController& gameBalanceController, UI::ContentLoaderPool& contentLoaderPool,
                   Platform::IPreviewPlayerFactory& videoPlayerTemplate, ApplicationFocusDispatcher* focus);

    void Play(int toonId, std::string url, Platform::RawImage* rawImage, std::function<void()> onStarted);
    void Stop(Platform::RawImage* rawImage);
    void StopAll();
    void Init();

    bool IsReady() const { return _isInitialized && Config() && Config()->isEnabled; }
    bool IsInitialized() const { return _isInitialized; }
    const std::shared_ptr<VideoPreviewConfig>& Config() const { return _config; }
    Platform::Event<>& OnAnyVideoStopped() { return _onAnyVideoStopped; }

    const VideoPreviewSession* SessionOf(const Platform::RawImage* rawImage) const;
    // The local file of a downloaded clip ("file://" + path); none while unknown or downloading.
    std::optional<std::string> CachedVideo(const std::string& url) const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    Platform::Task<> StartAsync(Platform::CancellationToken token);
    Platform::Task<> PlayAsync(int toonId, std::string url, Platform::RawImage* rawImage,
                               Platform::CancellationToken token);
    Platform::Task<bool> DownloadAsync(int toonId, std::string url, Platform::CancellationToken token);
    Platform::Task<> NotifyStartedAsync(Platform::RawImage* rawImage, Platform::CancellationToken token);
    void Prepare(Platform::IPreviewPlayer& player);
    void PlaySession(VideoPreviewSession& session);
    void OnAppFocusChanged(bool hasFocus);
    Platform::ObjectPool<Platform::RenderTexture>& TexturePool(int width, int height);

    Platform::Container* _container = nullptr;
    Config::GameBalanceController* _gameBalanceController = nullptr;
    UI::ContentLoaderPool* _contentLoaderPool = nullptr;
    Platform::IPreviewPlayerFactory* _videoPlayerTemplate = nullptr;
    bool _isInitialized = false;
    std::shared_ptr<VideoPreviewConfig> _config;
    UI::ContentLoader* _contentLoader = nullptr;
    std::optional<Platform::CancellationTokenSource> _cancellationTokenSource;
    Platform::CancellationTokenSource _lifetime;
    std::unique_ptr<Platform::ObjectPool<Platform::IPreviewPlayer>> _videoPlayerPool;
    std::map<std::pair<unsigned, unsigned>, std::unique_ptr<Platform::ObjectPool<Platform::RenderTexture>>>
        _renderTexturePools;
    std::map<std::string, std::optional<std::string>> _cachedVideos;
    std::map<const Platform::RawImage*, VideoPreviewSession> _activeSessions;
    std::map<std::string, Platform::Task<bool>> _loadingVideoTasks;
    Platform::Event<> _onAnyVideoStopped;
    std::uint64_t _sessionSerial = 0;
    Platform::Subscription _focus;
};

} // namespace Orvane
