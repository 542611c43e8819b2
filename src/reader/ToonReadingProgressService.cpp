/*
 * Fetches reading progress per title and keeps it until the title is invalidated or the account
 * changes. GetReadingProgressAsync answers from the cache or goes through Ask, which joins a
 * running request or starts one with SendRequest; the synchronous getters read only the cache and
 * never fetch. Each title has a generation number that moves on when it is dropped, and comparing
 * it with the number a request started with tells whether an answer is still current.
 */
#include "src/reader/ToonReadingProgressService.h"

#include <exception>
#include <string>

#include "src/backend/identity/IUserProfile.h"
#include "src/backend/requests/catalogue/GetProgressRequestV2.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::Reader {

ToonReadingProgressService::ToonReadingProgressService(Protocol::IGameClient& client, Login::IUserProfile& userProfile)
    : _client(client), _userChanged(userProfile.OnUserChanged().Subscribe([this] { ForgetAccount(); }))
{
}

ToonReadingProgressService::~ToonReadingProgressService()
{
    // Coroutines still waiting hold their own copy of the token and check it on resuming, before
    // they touch members of the destroyed service.
    _lifetime.Cancel();
}

int ToonReadingProgressService::Generation(int toonId) const
{
    // A title that was never dropped has no entry and counts as generation 0.
    const auto it = _generations.find(toonId);
    return it == _generations.end() ? 0 : it->second;
}

Platform::Task<ToonReadingProgressService::Progress> ToonReadingProgressService::GetReadingProgressAsync(int toonId)
{
    const auto cached = _cache.find(toonId);
    if (cached != _cache.end())
        return Platform::Task<Progress>::FromResult(cached->second);
    return Ask(toonId, _lifetime.Token());
}

Platform::Task<ToonReadingProgressService::Progress> ToonReadingProgressService::Ask(int toonId,
                                                                                     Platform::CancellationToken token)
{
    while (true) {
        token.ThrowIfCancellationRequested();
        // Looked up again on each round, since another asker may have filled the cache while this
        // one waited.
        const auto cached = _cache.find(toonId);
        if (cached != _cache.end())
            co_return cached->second;

        Request request;
        const auto running = _currentRequests.find(toonId);
        if (running != _currentRequests.end()) {
            request = running->second;
        } else {
            // Read before sending. If the title is invalidated during request 0, its generation
            // becomes 1; the answer for 0 is then not cached, and the loop sends a request for 1.
            request.generation = Generation(toonId);
            request.task = SendRequest(toonId, request.generation, token);
            _currentRequests[toonId] = request;
        }
        Progress result;
        try {
            // Awaits through the local copy, which stays usable when the map entry is erased or
            // replaced meanwhile.
            result = co_await request.task;
        } catch (...) {
            // Checked first, because after cancellation the service may be gone and its maps must
            // not be touched.
            token.ThrowIfCancellationRequested();
            const auto stored = _currentRequests.find(toonId);
            // Several askers resume from one task, and a newer request may already be stored for
            // the title. Only the entry with this very task is removed, so the newer one stays
            // shared.
            if (stored != _currentRequests.end() && stored->second.task == request.task)
                _currentRequests.erase(stored);
            // A failure reaches everyone who shared the request and is not retried here; with the
            // entry gone, the next call sends a new one.
            throw;
        }
        token.ThrowIfCancellationRequested();
        const auto stored = _currentRequests.find(toonId);
        if (stored != _currentRequests.end() && stored->second.task == request.task)
            _currentRequests.erase(stored);
        if (request.generation == Generation(toonId))
            co_return result;
        // The title was dropped while this answer was on its way: ask again.
    }
}

Platform::Task<ToonReadingProgressService::Progress>
ToonReadingProgressService::SendRequest(int toonId, int generation, Platform::CancellationToken token)
{
    auto request = std::make_shared<Protocol::GetProgressRequestV2>(toonId);
    request->includeEpisodeProgress = true;
    Progress progress;
    try {
        Platform::Task<std::shared_ptr<Protocol::ToonProgressData>> sending = request->SendAsync(_client, token);
        std::shared_ptr<Protocol::ToonProgressData> response = co_await sending;
        // Comes before any use of members below, for the same reason as in Ask.
        token.ThrowIfCancellationRequested();
        progress = std::make_shared<const ToonReadingProgress>(*response);
    } catch (const std::exception& exception) {
        // A cancelled request is an expected end and is not logged as an error.
        if (!token.IsCancellationRequested())
            Vessik::LogError("Unable to get reading progress for toonId: " + std::to_string(toonId) +
                                 "! Reason: " + exception.what(),
                             LogChannel);
        throw;
    }
    if (generation == Generation(toonId)) {
        // Cached before the event, so a handler that uses the synchronous getters sees the new
        // progress.
        _cache[toonId] = progress;
        _onReadingProgressReceived.Invoke(toonId, progress);
    }
    co_return progress;
}

void ToonReadingProgressService::InvalidateCache(int toonId)
{
    // All three drops come before the event, so a handler that asks again starts a fresh request
    // instead of joining the old one.
    _cache.erase(toonId);
    ++_generations[toonId];
    _currentRequests.erase(toonId);
    _onReadingProgressInvalidated.Invoke(toonId);
}

void ToonReadingProgressService::ForgetAccount()
{
    _cache.clear();
    // Only running requests could still bring in the previous account's progress, so only their
    // titles move on. Unlike InvalidateCache, this raises no event.
    for (const auto& [toonId, request] : _currentRequests)
        ++_generations[toonId];
    _currentRequests.clear();
}

bool ToonReadingProgressService::TryGetEpisodeReadingProgress(int toonId,
                                                              const std::shared_ptr<Protocol::EpisodeResource>& episode,
                                                              const Protocol::EpisodeProgressData*& result) const
{
    result = nullptr;
    if (!episode)
        return false;
    const auto cached = _cache.find(toonId);
    if (cached == _cache.end() || !cached->second->EpisodeProgressDataItems())
        return false;
    for (const auto& item : *cached->second->EpisodeProgressDataItems()) {
        if (item.episodeId == episode->id) {
            // Points into the cached progress, so it must not be used after the title is dropped
            // unless the caller holds that progress itself.
            result = &item;
            return true;
        }
    }
    return false;
}

const Protocol::EpisodeProgressData*
ToonReadingProgressService::GetEpisodeReadingData(int toonId,
                                                  const std::shared_ptr<Protocol::EpisodeResource>& episode) const
{
    const Protocol::EpisodeProgressData* result = nullptr;
    TryGetEpisodeReadingProgress(toonId, episode, result);
    return result;
}

const ToonReadingProgressService::EpisodeProgressList*
ToonReadingProgressService::GetEpisodeProgressDataItems(int toonId, const EpisodeProgressList* defaultValue) const
{
    const auto cached = _cache.find(toonId);
    if (cached == _cache.end())
        return defaultValue;
    const auto& items = cached->second->EpisodeProgressDataItems();
    // A cached title without a list gives null and not defaultValue, so the caller can tell it
    // from a title not fetched yet.
    return items ? &*items : nullptr;
}

bool ToonReadingProgressService::TryGetEpisodeIdToRead(int toonId, int& result) const
{
    const auto cached = _cache.find(toonId);
    // 0 can come with true as well, when the server named no episode to continue with.
    result = cached == _cache.end() ? 0 : cached->second->EpisodeIdToRead();
    return cached != _cache.end();
}

float ToonReadingProgressService::GetFinishedEpisodesProgress(int toonId) const
{
    const auto cached = _cache.find(toonId);
    return cached == _cache.end() ? 0.0f : cached->second->FinishedEpisodesProgress();
}

void ToonReadingProgressService::Dispose()
{
    // Cancelled before the maps are emptied, so an answer that arrives later stops at its token
    // check and does not refill the cache.
    _lifetime.Cancel();
    _userChanged.Reset();
    _onReadingProgressInvalidated.Clear();
    _onReadingProgressReceived.Clear();
    _cache.clear();
    _currentRequests.clear();
}

} // namespace Orvane::Reader
