#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "src/ui/LoadingState.h"
#include "src/ui/PictureDecoder.h"

namespace Orvane::UI {

class ContentLoaderPool;

// Loads one file at a time from a content address with a plain GET and turns it into a texture,
// a text or a file in the temporary cache. Loaders come from a ContentLoaderPool and go back to it
// with Release; a released loader must not be used again. Pictures decode on worker threads.
// Main thread only.
class ContentLoader {
public:
    static constexpr std::string_view LogChannel = "ContentLoader";
    static constexpr std::string_view WebpExtension = ".webp";
    static constexpr std::string_view JpegExtension = ".jpeg";
    static constexpr std::string_view JpgExtension = ".jpg";
    static constexpr std::string_view PngExtension = ".png";
    static constexpr std::string_view RefererHeaderKey = "Referer";

    using TextResult = std::pair<bool, std::optional<std::string>>;
    using TextureResult = std::pair<bool, std::shared_ptr<Platform::Texture2D>>;
    struct VideoClipResult {
        bool isSuccess = false;
        std::optional<std::string> filePath;
        std::optional<std::string> error;
        friend bool operator==(const VideoClipResult&, const VideoClipResult&) = default;
    };

    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    Platform::Event<LoadingState>& OnStateChanged() { return _onStateChanged; }
    LoadingState State() const { return _state; }

    // (true, texture) for a WebP, PNG or JPEG picture; the caller owns the texture. Failures are
    // logged, except a picture type that is not supported. displaySize, when given, is asked once
    // the picture has arrived (while the token stands) for the pixel size it is drawn at, and the
    // picture is scaled to it on the worker instead of by the renderer on every frame.
    Platform::Task<TextureResult> LoadTexture2dFromUrl(std::string url, Platform::CancellationToken cancellationToken,
                                                       std::function<PictureScale()> displaySize = {});
    // (true, body) when a successful answer with a body arrived and neither the token nor the
    // loader was cancelled, else (false, nothing). Does not change the state.
    Platform::Task<TextResult> LoadTextFileFromUrl(std::string url, Platform::CancellationToken cancellationToken);
    // Downloads to the temporary cache folder as prefix + the address's extension. A failed or
    // cancelled download leaves no file there and gives no path.
    Platform::Task<VideoClipResult> LoadVideoClipFromUrl(std::string prefix, std::string url,
                                                         Platform::CancellationToken cancellationToken);

    // Silences the loader (state None, no subscribers), ends what it does for its caller and
    // returns it to the pool. A load still in flight reports nothing to the loader's next owner.
    void Release();

    // The address's extension read as a file path: from the last dot after the last slash, dot
    // included; empty when there is none or the dot is the last character.
    static std::string GetExtension(std::string_view url);
    // "Network Error 404:Not Found:(binary)" for a finished answer that is no success (2xx or 304).
    static std::optional<std::string> RequestFailure(const Platform::HttpResponse& response);

private:
    friend class ContentLoaderPool;
    explicit ContentLoader(ContentLoaderPool& pool) : _pool(pool) { }

    struct Fetch;
    // The GET of every load; cancellation only decides what happens with the answer.
    Platform::Task<Fetch> MakeRequestGet(std::string url, Platform::HttpCachePolicy cachePolicy, std::string filePath);
    void SetState(LoadingState state);
    bool IsCurrent(std::uint64_t stamp) const { return _stamp == stamp && !_inPool; }

    ContentLoaderPool& _pool;
    Platform::CancellationTokenSource _cancellationTokenSource;
    Platform::Event<LoadingState> _onStateChanged;
    LoadingState _state = LoadingState::None;
    // Bumped on every hand-out and release, so a load finishing late knows it is stale.
    std::uint64_t _stamp = 0;
    bool _inPool = false;
};

} // namespace Orvane::UI
