#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/net/HttpClient.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"

namespace Orvane::UI {

// Loads content from addresses. Loaders come from an app-wide pool and go back to it with
// Release; a released loader must not be used again. Main thread only.
class ContentLoader {
public:
    static constexpr std::string_view LogChannel = "ContentLoader";

    using TextResult = std::pair<bool, std::optional<std::string>>;

    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    // The transport every loader uses; it must outlive their loads. Null detaches it.
    static void SetHttpClient(Platform::HttpClient* httpClient);
    // The longest a load may take from start to end, so a stalled server cannot hold a caller
    // for the whole run.
    static void SetRequestTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds RequestTimeout();

    // A loader with a fresh cancellation source; hand it back with Release.
    static ContentLoader* GetFromPool();
    static std::size_t PooledCount();

    // Plain GET: (true, body) when a successful answer arrived and neither the token nor the
    // loader was cancelled, else (false, nothing). Failures are logged.
    Platform::Task<TextResult> LoadTextFileFromUrl(std::string url, Platform::CancellationToken cancellationToken);

    // Cancels what the loader does and returns it to the pool.
    void Release();

private:
    ContentLoader() = default;

    Platform::CancellationTokenSource _cancellationTokenSource;
    bool _inPool = false;
};

} // namespace Orvane::UI
