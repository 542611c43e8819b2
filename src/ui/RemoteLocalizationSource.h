#pragma once

#include "src/backend/client/IGameClient.h"
#include "src/core/localization/IRemoteLocalizationSource.h"
#include "src/ui/ContentLoaderPool.h"

namespace Orvane::UI {

// The remote texts as the content client announces them and a pooled loader fetches them.
class RemoteLocalizationSource final : public Localization::IRemoteLocalizationSource {
public:
    RemoteLocalizationSource(Protocol::IGameClient& client, ContentLoaderPool& loaders)
        : _client(client), _loaders(loaders)
    {
    }

    Platform::Task<std::optional<Announcement>> GetAnnouncementAsync(std::int64_t timestamp,
                                                                     Platform::CancellationToken token) override;
    Platform::Task<TextResult> LoadTextAsync(std::string url, Platform::CancellationToken token) override;

private:
    Protocol::IGameClient& _client;
    ContentLoaderPool& _loaders;
};

} // namespace Orvane::UI
