/*
 * Connects localization to the back end in two steps: one coroutine asks for the address and
 * timestamp of a text file, the other downloads a file through a loader borrowed from the pool. A
 * failure while awaiting passes on to the caller's task.
 */
#include "src/ui/RemoteLocalizationSource.h"

#include <memory>

#include "src/backend/requests/catalogue/GetLocalizationRequest.h"
#include "src/ui/ContentLoader.h"

namespace Orvane::UI {

namespace {

// Hands the loader back however the download ends, unless its pool went first.
struct ReleaseLoader {
    ContentLoader* loader;
    Platform::CancellationToken poolLifetime;
    ~ReleaseLoader()
    {
        // The token is cancelled once the pool is gone, and then the loader must not be touched.
        if (!poolLifetime.IsCancellationRequested())
            loader->Release();
    }
};

} // namespace

Platform::Task<std::optional<Localization::IRemoteLocalizationSource::Announcement>>
RemoteLocalizationSource::GetAnnouncementAsync(std::int64_t timestamp, Platform::CancellationToken token)
{
    Protocol::GetLocalizationRequest request;
    request.timestamp = timestamp;
    Platform::Task<std::shared_ptr<Protocol::GetLocalizationResponse>> sending = request.SendAsync(_client, token);
    const std::shared_ptr<Protocol::GetLocalizationResponse> response = co_await sending;
    // A missing response and a missing data object both mean that there is nothing to announce.
    if (!response || !response->data)
        co_return std::nullopt;
    co_return Announcement{response->data->url, response->data->timestamp};
}

Platform::Task<Localization::IRemoteLocalizationSource::TextResult>
RemoteLocalizationSource::LoadTextAsync(std::string url, Platform::CancellationToken token)
{
    // Lives in the coroutine frame, so the loader stays borrowed across the await and goes back on
    // a result or an exception alike.
    const ReleaseLoader loader{_loaders.GetFromPool(), _loaders.Lifetime()};
    Platform::Task<ContentLoader::TextResult> loading = loader.loader->LoadTextFileFromUrl(std::move(url), token);
    co_return co_await loading;
}

} // namespace Orvane::UI
