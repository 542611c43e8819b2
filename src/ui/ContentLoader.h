#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"

namespace Orvane::UI {

class ContentLoaderPool;

// Loads content from addresses. Loaders come from a ContentLoaderPool and go back to it with
// Release; a released loader must not be used again. Main thread only.
class ContentLoader {
public:
    static constexpr std::string_view LogChannel = "ContentLoader";

    using TextResult = std::pair<bool, std::optional<std::string>>;

    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    // Plain GET: (true, body) when a successful answer arrived and neither the token nor the
    // loader was cancelled, else (false, nothing). Failures are logged.
    Platform::Task<TextResult> LoadTextFileFromUrl(std::string url, Platform::CancellationToken cancellationToken);

    // Cancels what the loader does and returns it to the pool.
    void Release();

private:
    friend class ContentLoaderPool;
    explicit ContentLoader(ContentLoaderPool& pool) : _pool(pool) { }

    ContentLoaderPool& _pool;
    Platform::CancellationTokenSource _cancellationTokenSource;
    bool _inPool = false;
};

} // namespace Orvane::UI
