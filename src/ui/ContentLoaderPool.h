#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/runtime/Cancellation.h"

namespace Orvane::UI {

class ContentLoader;

// The app's loaders and the transport they share; a service of the project container.
// Main thread only.
class ContentLoaderPool {
public:
    // Null transport: every load fails with a log line.
    explicit ContentLoaderPool(Platform::HttpClient* httpClient);
    // Cancels every load still running; their callers see a failed load.
    ~ContentLoaderPool();

    // Cancelled when the pool goes: a loader must not be released after that.
    Platform::CancellationToken Lifetime() const { return _lifetime.Token(); }

    ContentLoaderPool(const ContentLoaderPool&) = delete;
    ContentLoaderPool& operator=(const ContentLoaderPool&) = delete;

    // A loader with a fresh cancellation source; hand it back with ContentLoader::Release.
    ContentLoader* GetFromPool();
    std::size_t PooledCount() const { return _free.size(); }

    Platform::HttpClient* HttpClient() const { return _httpClient; }
    // The longest a load may take from start to end, so a stalled server cannot hold a caller
    // for the whole run.
    void SetRequestTimeout(std::chrono::milliseconds timeout) { _requestTimeout = timeout; }
    std::chrono::milliseconds RequestTimeout() const { return _requestTimeout; }

private:
    friend class ContentLoader;
    void Return(ContentLoader* loader) { _free.push_back(loader); }

    Platform::HttpClient* _httpClient;
    Platform::CancellationTokenSource _lifetime;
    std::chrono::milliseconds _requestTimeout = Platform::HttpClient::DefaultRequestTimeout;
    std::vector<std::unique_ptr<ContentLoader>> _all;
    std::vector<ContentLoader*> _free;
};

} // namespace Orvane::UI
