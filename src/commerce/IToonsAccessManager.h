#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "src/backend/records/EpisodeAccessData.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/core/util/DateExtensions.h"
#include "src/core/util/DateTime.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

namespace Orvane::Commerce {

// How an episode is paid for; the reader only ever pays with coins.
enum class AccessType { Coins = 0 };

// Per-title access data of the account, cached, and the episode questions asked of it.
class IToonsAccessManager {
public:
    virtual ~IToonsAccessManager() = default;

    // From the cache unless forced or nothing is cached; null when fetching failed.
    virtual Platform::Task<std::shared_ptr<Protocol::ToonAccessData>>
    GetToonAccess(int toonId, bool forceRequest, Platform::CancellationToken token) = 0;
    // The episode's entry of the access data, or null.
    virtual const Protocol::EpisodeAccessData* GetEpisodeAccessData(const Protocol::ToonAccessData& access,
                                                                    int episodeId) const = 0;
    // The end of the episode's time-limited access when it lies after the server's now; none
    // otherwise, also for a missing entry or an end that is not a number.
    virtual std::optional<DateTime> GetAccessExpiresAt(const Protocol::ToonAccessData& access, int episodeId) const = 0;
    // Unlocks without any popup, stores the answer's access data and balances, and tells
    // whether the episode is open now; fails with the request's failure.
    virtual Platform::Task<bool> UnlockEpisodeSilently(int toonId, int episodeId, AccessType accessType) = 0;

    // Raised whenever fetched access data is put into the cache: title id and the data.
    virtual Platform::Event<int, std::shared_ptr<Protocol::ToonAccessData>>& OnToonAccessDataUpdated()
    {
        return _onToonAccessDataUpdated;
    }
    // Only the access flag opens an episode.
    bool HasEpisodeAccess(const Protocol::ToonAccessData* access, int episodeId) const
    {
        const Protocol::EpisodeAccessData* episode = access ? GetEpisodeAccessData(*access, episodeId) : nullptr;
        return episode && episode->hasAccess;
    }

    // The rule of GetAccessExpiresAt for one entry: its "access_expires_at" (Unix seconds) when
    // that is a number after `now`.
    static std::optional<DateTime> AccessExpiresAfter(const Protocol::EpisodeAccessData* episode, DateTime now)
    {
        if (!episode || episode->accessExpiresAt.empty())
            return std::nullopt;
        const std::string& text = episode->accessExpiresAt;
        double seconds = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || seconds < 0.0 ||
            seconds > 253402300799.0)
            return std::nullopt;
        const DateTime expiresAt = DateExtensions::FromUnixTimeSeconds(static_cast<std::int64_t>(seconds));
        if (expiresAt <= now)
            return std::nullopt;
        return expiresAt;
    }

private:
    Platform::Event<int, std::shared_ptr<Protocol::ToonAccessData>> _onToonAccessDataUpdated;
};

} // namespace Orvane::Commerce
