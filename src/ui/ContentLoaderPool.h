#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/ui/DecodedPictureBudget.h"

namespace Orvane::UI {

class ContentLoader;

// The app's loaders and what they share: the transport, the temporary cache folder for
// downloads and the memory budget of decoded pictures; a service of the project container.
// Main thread only.
class ContentLoaderPool {
public:
    static constexpr std::size_t MaxIdleLoaders = 10000;
    static constexpr std::size_t InitialCapacity = 10;
    // The public site root the loaders name as their referrer.
    static constexpr std::string_view DefaultRefererHeaderValue = "https://quillora.app/";

    // Null transport: every load fails with a log line. Without a folder, file downloads fail.
    explicit ContentLoaderPool(Platform::HttpClient* httpClient, std::filesystem::path temporaryCachePath = {});
    // Cancels every load still running; their callers see a failed load.
    ~ContentLoaderPool();

    // Cancelled when the pool goes: a loader must not be released after that.
    Platform::CancellationToken Lifetime() const { return _lifetime.Token(); }

    ContentLoaderPool(const ContentLoaderPool&) = delete;
    ContentLoaderPool& operator=(const ContentLoaderPool&) = delete;

    // An idle loader or a new one, with a fresh cancellation source; hand it back with
    // ContentLoader::Release.
    ContentLoader* GetFromPool();
    std::size_t PooledCount() const { return _free.size(); }

    Platform::HttpClient* HttpClient() const { return _httpClient; }
    // The longest a load may take from start to end, so a stalled server cannot hold a caller
    // for the whole run.
    void SetRequestTimeout(std::chrono::milliseconds timeout) { _requestTimeout = timeout; }
    std::chrono::milliseconds RequestTimeout() const { return _requestTimeout; }

    void SetRefererHeaderValue(std::string value) { _refererHeaderValue = std::move(value); }
    const std::string& RefererHeaderValue() const { return _refererHeaderValue; }

    const std::filesystem::path& TemporaryCachePath() const { return _temporaryCachePath; }
    DecodedPictureBudget& Budget() { return _budget; }

    // New pictures are drawn, and so uploaded, in the frame they arrive; to keep frames short,
    // a frame takes pictures of up to this many bytes (always at least one) and the rest wait for
    // the next frames in arrival order.
    static constexpr std::size_t DefaultUploadBytesPerFrame = std::size_t{4} << 20;
    void SetUploadBytesPerFrame(std::size_t bytes) { _uploadBytesPerFrame = bytes; }
    // Completes in the frame where a picture of that size may be shown; cancelled with the token.
    Platform::Task<> UploadTurn(std::size_t bytes, Platform::CancellationToken token);

private:
    friend class ContentLoader;
    void Return(ContentLoader* loader);

    struct UploadWaiter {
        std::size_t bytes = 0;
        Platform::TaskCompletionSource<void> turn;
        Platform::CancellationRegistration cancellation;
    };
    bool TakeTurn(std::size_t bytes);
    void GrantTurns();

    Platform::HttpClient* _httpClient;
    std::filesystem::path _temporaryCachePath;
    std::string _refererHeaderValue{DefaultRefererHeaderValue};
    Platform::CancellationTokenSource _lifetime;
    std::chrono::milliseconds _requestTimeout = Platform::HttpClient::DefaultRequestTimeout;
    DecodedPictureBudget _budget;
    std::vector<std::unique_ptr<ContentLoader>> _all;
    std::vector<ContentLoader*> _free;
    std::size_t _uploadBytesPerFrame = DefaultUploadBytesPerFrame;
    std::size_t _frameUploadBytes = 0;
    std::int64_t _uploadFrame = -1;
    std::vector<std::shared_ptr<UploadWaiter>> _uploadQueue;
    Platform::Subscription _uploadHandler;
};

} // namespace Orvane::UI
