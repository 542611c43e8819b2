#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/di/IDisposable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/reader/ToonReadingProgress.h"

namespace Orvane::Login {
class IUserProfile;
}

namespace Orvane::Reader {

// The one place that asks the back end for a title's reading progress: fetched on first
// demand, kept per title, one request shared by simultaneous askers, dropped when new
// progress was uploaded. A result that arrives after its title was dropped is not kept;
// whoever waited for it is answered by a fresh request.
class ToonReadingProgressService final : public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "ToonReadingProgressService";
    using Progress = std::shared_ptr<const ToonReadingProgress>;
    using EpisodeProgressList = std::vector<Protocol::EpisodeProgressData>;

    ToonReadingProgressService(Protocol::IGameClient& client, Login::IUserProfile& userProfile);
    ~ToonReadingProgressService() override;

    Platform::Task<Progress> GetReadingProgressAsync(int toonId);
    void InvalidateCache(int toonId);

    bool TryGetEpisodeReadingProgress(int toonId, const std::shared_ptr<Protocol::EpisodeResource>& episode,
                                      const Protocol::EpisodeProgressData*& result) const;
    const Protocol::EpisodeProgressData*
    GetEpisodeReadingData(int toonId, const std::shared_ptr<Protocol::EpisodeResource>& episode) const;
    // The cached list (null when the server sent none), or `defaultValue` for an uncached title.
    const EpisodeProgressList* GetEpisodeProgressDataItems(int toonId, const EpisodeProgressList* defaultValue) const;
    bool TryGetEpisodeIdToRead(int toonId, int& result) const;
    float GetFinishedEpisodesProgress(int toonId) const;

    Platform::Event<int>& OnReadingProgressInvalidated() { return _onReadingProgressInvalidated; }
    Platform::Event<int, const Progress&>& OnReadingProgressReceived() { return _onReadingProgressReceived; }

    void Dispose() override;

private:
    struct Request {
        Platform::Task<Progress> task;
        int generation = 0;
    };

    Platform::Task<Progress> Ask(int toonId, Platform::CancellationToken token);
    Platform::Task<Progress> SendRequest(int toonId, int generation, Platform::CancellationToken token);
    int Generation(int toonId) const;
    void ForgetAccount();

    Platform::Event<int> _onReadingProgressInvalidated;
    Platform::Event<int, const Progress&> _onReadingProgressReceived;
    Protocol::IGameClient& _client;
    std::unordered_map<int, Progress> _cache;
    std::unordered_map<int, Request> _currentRequests;
    // Moved on at every drop of a title, so a request started before it cannot fill the cache.
    std::unordered_map<int, int> _generations;
    Platform::CancellationTokenSource _lifetime;
    Platform::Subscription _userChanged;
};

} // namespace Orvane::Reader
