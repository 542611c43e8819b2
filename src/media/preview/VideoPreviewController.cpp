/*
 * Plays short preview clips on images, one session per image, with players and textures drawn from
 * pools. Construction starts a wait for the configuration, and only then are the pools built and
 * Play accepted. Play opens a session and hands over to a coroutine that downloads the clip or
 * joins a running download, then prepares the player, gives it a texture and reports the start.
 * Stop may come during any of these waits, so each session has a serial number that the coroutines
 * compare before going on. Downloaded files are kept until the controller is destroyed.
 */
#include "src/media/preview/VideoPreviewController.h"

#include <system_error>

#include "platform/di/Container.h"
#include "platform/media/IPreviewPlayer.h"
#include "platform/scene/Node.h"
#include "platform/render/RenderTexture.h"
#include "platform/runtime/Awaiters.h"
#include "platform/ui/RawImage.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/logging/Vessik.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/ui/ContentLoader.h"
#include "src/ui/ContentLoaderPool.h"

namespace Orvane {

namespace {

constexpr std::string_view FilePrefix = "file://";

// Empty text counts as blank too, as the search finds nothing in it.
bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

// Only remembers the container; the services are resolved later, in Initialize.
VideoPreviewController& VideoPreviewController::CreateUnder(Platform::Node& parent, Platform::Container& container)
{
    auto& controller = parent.CreateChild("VideoPreviewController").AddComponent<VideoPreviewController>();
    controller._container = &container;
    return controller;
}

void VideoPreviewController::Initialize()
{
    // Leaves a controller alone that was made without a container or has already been given its
    // services, so Construct does not run twice.
    if (!_container || _gameBalanceController)
        return;
    Platform::Container& c = *_container;
    Construct(c.Resolve<Config::GameBalanceController>(), c.Resolve<UI::ContentLoaderPool>(),
              c.Resolve<Platform::IPreviewPlayerFactory>(), &c.Resolve<ApplicationFocusDispatcher>());
}

// Keeps the addresses of its arguments, so they have to outlive the controller. The focus
// dispatcher may be null; playback then ignores application focus.
void VideoPreviewController::Construct(Config::GameBalanceController& gameBalanceController,
                                       UI::ContentLoaderPool& contentLoaderPool,
                                       Platform::IPreviewPlayerFactory& videoPlayerTemplate,
                                       ApplicationFocusDispatcher* focus)
{
    _gameBalanceController = &gameBalanceController;
    _contentLoaderPool = &contentLoaderPool;
    _videoPlayerTemplate = &videoPlayerTemplate;
    if (focus)
        _focus = focus->OnAppFocusChanged().Subscribe([this](bool hasFocus) { OnAppFocusChanged(hasFocus); });
    // Nobody awaits this task; the lifetime token is what ends it when the controller is
    // destroyed.
    StartAsync(_lifetime.Token()).Forget();
}

Platform::Task<> VideoPreviewController::StartAsync(Platform::CancellationToken token)
{
    // The lambda holds its own copy of the task, so it can be polled for as long as the wait
    // lasts.
    Platform::Task<bool> initialized = _gameBalanceController->InitializationTask();
    auto done = [initialized] { return initialized.IsCompleted(); };
    co_await Platform::WaitUntil(done, token);
    // The wait also ends on cancellation, and then the pools must not be built any more.
    if (!token.IsCancellationRequested())
        Init();
}

void VideoPreviewController::Init()
{
    if (_isInitialized)
        return;
    _isInitialized = true;
    _config = _gameBalanceController->GetConfig<VideoPreviewConfig>(FirebaseNames::VideoPreviewConfig);
    _contentLoader = _contentLoaderPool->GetFromPool();
    // A negative limit becomes 0 before the cast, since -1 as a size_t would be an enormous
    // number. A missing configuration gives 0 as well.
    const std::size_t limit = _config ? static_cast<std::size_t>(std::max(0, _config->videoPlayersLimit)) : 0;
    Platform::ObjectPool<Platform::IPreviewPlayer>::Steps steps;
    steps.create = [this] {
        std::shared_ptr<Platform::IPreviewPlayer> player = _videoPlayerTemplate->Create();
        // A new player must stay still until PlaySession has given it a texture.
        player->SetPlayOnAwake(false);
        return player;
    };
    // A player waiting in the pool must neither run on nor hold a texture that another session may
    // receive.
    steps.onRelease = [](Platform::IPreviewPlayer& player) {
        player.Stop();
        player.SetTargetTexture(nullptr);
    };
    _videoPlayerPool = std::make_unique<Platform::ObjectPool<Platform::IPreviewPlayer>>(std::move(steps), 1, limit);
}

void VideoPreviewController::Play(int toonId, std::string url, Platform::RawImage* rawImage,
                                  std::function<void()> onStarted)
{
    // Calls before Init, without a show, an address or an image are dropped silently, and
    // onStarted is not called.
    if (!IsReady() || toonId == -1 || IsBlank(url) || rawImage == nullptr)
        return;
    const auto existing = _activeSessions.find(rawImage);
    // The same clip on the same image keeps its session; a different clip falls through and
    // replaces it.
    if (existing != _activeSessions.end() && existing->second.url == url) {
        if (onStarted)
            onStarted();
        return;
    }
    // Gives the old session's player and texture back to the pools before new ones are taken.
    // Without an old session it does nothing.
    Stop(rawImage);
    VideoPreviewSession& session = _activeSessions[rawImage];
    session.url = url;
    session.rawImage = rawImage;
    session.videoPlayer = _videoPlayerPool->Get();
    // Tells apart sessions on the same image: if session 4 is stopped and the image gets session
    // 5, a coroutine still waiting for 4 sees the difference and gives up.
    session.serial = ++_sessionSerial;
    session.onVideoPlayStarted = std::move(onStarted);
    PlayAsync(toonId, std::move(url), rawImage, _lifetime.Token()).Forget();
}

Platform::Task<> VideoPreviewController::PlayAsync(int toonId, std::string url, Platform::RawImage* rawImage,
                                                   Platform::CancellationToken token)
{
    // Noted before the first wait, while the entry is sure to be the one this request was made
    // for.
    const std::uint64_t serial = _activeSessions[rawImage].serial;
    // An address has three states here: absent means not requested, an empty value means still
    // loading, and a path means ready.
    if (!_cachedVideos.contains(url)) {
        _cachedVideos[url] = std::nullopt;
        Platform::Task<bool> loading = DownloadAsync(toonId, url, token);
        // Published so that others can join: two cards with the same clip cause one download.
        _loadingVideoTasks[url] = loading;
        auto done = [loading] { return loading.IsCompleted(); };
        co_await Platform::WaitUntil(done, token);
        _loadingVideoTasks.erase(url);
        // A failed download of its own ends the request; the view stops the session.
        if (token.IsCancellationRequested() || !loading.GetResult())
            co_return;
    } else if (const auto running = _loadingVideoTasks.find(url); running != _loadingVideoTasks.end()) {
        // Someone else is loading this clip already; whether that went well is read from the cache
        // below.
        Platform::Task<bool> loading = running->second;
        auto done = [loading] { return loading.IsCompleted(); };
        co_await Platform::WaitUntil(done, token);
    }
    if (token.IsCancellationRequested())
        co_return;
    // A later Play or a Stop replaced this session meanwhile: it is not ours to go on with.
    const auto session = _activeSessions.find(rawImage);
    if (session == _activeSessions.end() || session->second.serial != serial)
        co_return;
    Platform::IPreviewPlayer& player = *session->second.videoPlayer;
    const auto cached = _cachedVideos.find(url);
    // A joined download that failed has removed its entry, so this request ends its own session.
    if (cached == _cachedVideos.end() || !cached->second) {
        Stop(rawImage);
        co_return;
    }
    player.SetUrl(*cached->second);
    // A player that is ready at once needs no event; otherwise playing goes on from the handler
    // set in Prepare.
    if (player.IsPrepared())
        PlaySession(session->second);
    else
        Prepare(player);
}

Platform::Task<bool> VideoPreviewController::DownloadAsync(int toonId, std::string url,
                                                           Platform::CancellationToken token)
{
    // Made with the first download and shared by all later ones, so that OnDestroy can cancel them
    // together.
    if (!_cancellationTokenSource)
        _cancellationTokenSource.emplace();
    // Show 21 gives "21_" and a hash of the address, so two clips of one show get different
    // prefixes.
    const std::string prefix = std::to_string(toonId) + "_" + std::to_string(std::hash<std::string>{}(url));
    Platform::Task<UI::ContentLoader::VideoClipResult> loading =
        _contentLoader->LoadVideoClipFromUrl(prefix, url, _cancellationTokenSource->Token());
    UI::ContentLoader::VideoClipResult result = co_await loading;
    // Checked before the cache is touched, because the controller may have been torn down during
    // the wait.
    if (token.IsCancellationRequested())
        co_return false;
    if (!result.isSuccess || !result.filePath) {
        Vessik::LogError("Unable to load video clip from url: " + url + "! Reason: " + result.error.value_or(""),
                         LogChannel);
        // Without the entry the next Play tries the download again instead of taking it for one
        // still running.
        _cachedVideos.erase(url);
        co_return false;
    }
    _cachedVideos[url] = std::string(FilePrefix) + *result.filePath;
    co_return true;
}

void VideoPreviewController::Prepare(Platform::IPreviewPlayer& player)
{
    // Taken off and put on again, so each handler is there once.
    player.PrepareCompleted().Remove(this);
    player.ErrorReceived().Remove(this);
    // The session is looked up by its player when the event arrives, not captured now: players are
    // reused, and this session may be over by then. If none matches, nothing happens.
    player.PrepareCompleted().Add(this, [this](Platform::IPreviewPlayer& sender) {
        for (auto& [image, session] : _activeSessions)
            if (session.videoPlayer.get() == &sender) {
                PlaySession(session);
                return;
            }
    });
    player.ErrorReceived().Add(this, [](Platform::IPreviewPlayer&, const std::string& message) {
        Vessik::LogError("Unable to prepare video preview! Reason: " + message, LogChannel);
    });
    // Called last, so that a completion reported at once still finds its handler.
    player.Prepare();
}

// Keeps one pool per picture size, made on first use, so that a texture taken from it fits the
// clip without being resized.
Platform::ObjectPool<Platform::RenderTexture>& VideoPreviewController::TexturePool(int width, int height)
{
    const std::pair key{static_cast<unsigned>(width), static_cast<unsigned>(height)};
    // For a new size this inserts an empty pointer, which the next check fills.
    auto& pool = _renderTexturePools[key];
    if (!pool) {
        const std::size_t limit = static_cast<std::size_t>(std::max(0, _config->videoPlayersLimit));
        Platform::ObjectPool<Platform::RenderTexture>::Steps steps;
        steps.create = [width, height] {
            auto texture = std::make_shared<Platform::RenderTexture>(width, height);
            texture->SetName("VideoPreview");
            return texture;
        };
        // Cleared to transparent, so the next clip does not begin by showing the last picture of
        // this one.
        steps.onRelease = [](Platform::RenderTexture& texture) {
            if (!texture.IsDestroyed())
                texture.Fill({0, 0, 0, 0});
        };
        steps.onDestroy = [](Platform::RenderTexture& texture) { texture.Destroy(); };
        pool = std::make_unique<Platform::ObjectPool<Platform::RenderTexture>>(std::move(steps), 3, limit);
    }
    return *pool;
}

// Needs a prepared player, because the texture takes its size from the player's width and height.
void VideoPreviewController::PlaySession(VideoPreviewSession& session)
{
    Platform::IPreviewPlayer& player = *session.videoPlayer;
    player.SetFrame(0);
    // A session that already has a texture keeps it, so none is taken from the pool twice.
    if (!session.renderTexture)
        session.renderTexture = TexturePool(player.Width(), player.Height()).Get();
    session.rawImage->SetTexture(session.renderTexture);
    // Set before Play, so that the first frame already has somewhere to go.
    player.SetTargetTexture(session.renderTexture);
    player.Play();
    // Cancels a start report still waiting from an earlier call, then begins with a fresh source,
    // as the cancelled one cannot be used again.
    session.delayedVideoPlayStartedEventRoutine.Cancel();
    session.delayedVideoPlayStartedEventRoutine = Platform::CancellationTokenSource();
    NotifyStartedAsync(session.rawImage, session.delayedVideoPlayStartedEventRoutine.Token()).Forget();
}

Platform::Task<> VideoPreviewController::NotifyStartedAsync(Platform::RawImage* rawImage,
                                                            Platform::CancellationToken token)
{
    // A shared pointer of its own keeps the player alive through the waits, even if the session
    // ends meanwhile.
    const std::shared_ptr<Platform::IPreviewPlayer> player = _activeSessions[rawImage].videoPlayer;
    const std::uint64_t serial = _activeSessions[rawImage].serial;
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): a plain lambda, not a coroutine.
    auto playing = [player] { return player->IsPlaying(); };
    co_await Platform::WaitUntil(playing, token);
    // One frame more after the player says it is playing, and then it is asked again, so a clip
    // stopped at once is not reported as started.
    co_await Platform::NextFrame(token);
    if (token.IsCancellationRequested() || !player->IsPlaying())
        co_return;
    const auto session = _activeSessions.find(rawImage);
    // The image may carry a newer session by now, whose callback must not be run by this older
    // wait.
    if (session != _activeSessions.end() && session->second.serial == serial && session->second.onVideoPlayStarted)
        session->second.onVideoPlayStarted();
}

void VideoPreviewController::Stop(Platform::RawImage* rawImage)
{
    const auto found = _activeSessions.find(rawImage);
    if (found == _activeSessions.end())
        return;
    // Taken out of the table before anything else happens, so code run by the event at the end
    // finds the image free and may start a new session on it.
    VideoPreviewSession session = std::move(found->second);
    _activeSessions.erase(found);
    session.delayedVideoPlayStartedEventRoutine.Cancel();
    if (session.videoPlayer) {
        // The player is stopped and detached before its texture goes back, so it cannot draw into
        // one that another session has taken.
        session.videoPlayer->Stop();
        session.videoPlayer->SetTargetTexture(nullptr);
    }
    if (session.renderTexture && !session.renderTexture->IsDestroyed()) {
        // The pool is found by the texture's size, the same key it was taken under.
        const auto pool = _renderTexturePools.find({static_cast<unsigned>(session.renderTexture->Width()),
                                                    static_cast<unsigned>(session.renderTexture->Height())});
        if (pool != _renderTexturePools.end())
            pool->second->Release(session.renderTexture);
    }
    if (session.videoPlayer && _videoPlayerPool)
        _videoPlayerPool->Release(session.videoPlayer);
    // Raised only when there was a session to stop, and after everything has been returned.
    _onAnyVideoStopped.Invoke();
}

void VideoPreviewController::StopAll()
{
    // Collected first, because Stop erases from the table and would break a loop running over it.
    std::vector<Platform::RawImage*> images;
    images.reserve(_activeSessions.size());
    for (const auto& [image, session] : _activeSessions)
        images.push_back(session.rawImage);
    for (Platform::RawImage* image : images)
        Stop(image);
}

void VideoPreviewController::OnAppFocusChanged(bool hasFocus)
{
    for (auto& [image, session] : _activeSessions) {
        if (!session.videoPlayer)
            continue;
        if (hasFocus)
            session.videoPlayer->Play();
        else
            session.videoPlayer->Pause();
    }
}

// Null when nothing plays on the image. The pointer must not be kept past the session's end.
const VideoPreviewSession* VideoPreviewController::SessionOf(const Platform::RawImage* rawImage) const
{
    const auto found = _activeSessions.find(rawImage);
    return found == _activeSessions.end() ? nullptr : &found->second;
}

// Empty for an unknown address as well as for one still loading.
std::optional<std::string> VideoPreviewController::CachedVideo(const std::string& url) const
{
    const auto found = _cachedVideos.find(url);
    return found == _cachedVideos.end() ? std::nullopt : found->second;
}

void VideoPreviewController::OnDisable()
{
    // The pools and the downloaded clips stay, so playing again after a disable needs no new
    // download.
    StopAll();
}

void VideoPreviewController::OnDestroy()
{
    // First, while the pools still exist to take the players and textures back.
    StopAll();
    // The focus handler holds this controller's address, so it is removed before the rest is taken
    // down.
    _focus.Reset();
    _lifetime.Cancel();
    if (_contentLoader) {
        _contentLoader->Release();
        _contentLoader = nullptr;
    }
    _renderTexturePools.clear();
    _videoPlayerPool.reset();
    if (_cancellationTokenSource)
        _cancellationTokenSource->Cancel();
    _cancellationTokenSource.reset();
    // The clips were this run's only: the next run downloads them again.
    for (const auto& [url, file] : _cachedVideos)
        if (file && file->starts_with(FilePrefix)) {
            std::error_code ignored;
            // The error code form does not throw, so a file that is already gone does not
            // interrupt the cleanup.
            std::filesystem::remove(file->substr(FilePrefix.size()), ignored);
        }
    _cachedVideos.clear();
}

} // namespace Orvane
