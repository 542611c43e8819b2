#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "src/backend/records/AccessType.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/records/EpisodeAccessData.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/core/util/DateExtensions.h"
#include "src/core/util/DateTime.h"
#include "src/core/util/TimeSpan.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Orvane::Commerce {

// How an episode is paid for: coins, the daily pass or the ad pass.
using AccessType = Protocol::AccessType;

// The pass an info popup or a button explains.
enum class PassType : std::int32_t {
    None = 0,
    AdPass = 1,
    DailyPass = 2,
};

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
    // whether the episode is open now; false for an empty answer.
    virtual Platform::Task<bool> UnlockEpisodeSilently(int toonId, int episodeId, AccessType accessType) = 0;

    // The cached (or fetched) data, then whether the episode is free or open.
    virtual Platform::Task<bool> HasToonAccess(int toonId, int episodeId) = 0;
    // Whether the way of paying can be used now; fails without access data, or for coins on a
    // title without an episode price.
    virtual Platform::Task<bool> IsUnlockAvailable(int toonId, int episodeId, AccessType accessType) = 0;
    // The unlock behind the unlock popup: blocks the interface, asks for sign-in or the spend
    // gate when needed, and opens the episode on success.
    virtual Platform::Task<bool> UnlockEpisode(int toonId, int episodeId, AccessType accessType,
                                               std::optional<Protocol::ToonTypeSingle> contentType,
                                               bool isAutoUnlockApplicable) = 0;
    // Every episode of the title for its bulk price.
    virtual Platform::Task<bool> TryToUnlockAllEpisodes(int toonId) = 0;

    // The rules, on a record that must not be null.
    virtual bool IsEpisodeAccess(const Protocol::ToonAccessData* access, int episodeId) const = 0;
    virtual bool IsDailyPassUnlockAvailable(const Protocol::ToonAccessData& access, int episodeId) const = 0;
    virtual bool IsDailyPassInteractable(const Protocol::ToonAccessData& access, int episodeId) const = 0;
    virtual bool IsAdPassUnlockAvailable(const Protocol::ToonAccessData& access, int episodeId) const = 0;
    virtual bool IsAdPassInteractable(const Protocol::ToonAccessData& access, int episodeId) const = 0;
    virtual bool IsDailyPassAnyEpisodeAvailable(const Protocol::ToonAccessData& access) const = 0;
    virtual bool IsAdPassAnyEpisodeAvailable(const Protocol::ToonAccessData& access) const = 0;
    virtual bool IsAnyToonEpisodeLockedAndBuyoutAvailable(const Protocol::ToonAccessData& access) const = 0;
    // Until the pass's available-at instant; zero when it is absent, not a number or past.
    virtual TimeSpan GetPassTimerLeft(const std::optional<std::string>& availableAt) const = 0;
    // (episodes named on the pass banner, price per episode).
    virtual std::pair<int, int> GetPassAccessCount(const Protocol::ToonAccessData& access, PassType passType) const = 0;

    // Raised whenever a record that is not the one already cached is put into the cache:
    // title id and the record.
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

    // A Unix-seconds text of the back end as a UTC instant; none unless the whole text is a
    // signed 64-bit number.
    static std::optional<DateTime> ParseUnixSeconds(std::string_view text)
    {
        std::int64_t seconds = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return DateExtensions::FromUnixTimeSeconds(seconds);
    }

    // The rule of GetAccessExpiresAt for one entry: its "access_expires_at" (Unix seconds) when
    // that is a number after `now`.
    static std::optional<DateTime> AccessExpiresAfter(const Protocol::EpisodeAccessData* episode, DateTime now)
    {
        if (!episode)
            return std::nullopt;
        const std::optional<DateTime> expiresAt = ParseUnixSeconds(episode->accessExpiresAt);
        if (!expiresAt || *expiresAt <= now)
            return std::nullopt;
        return expiresAt;
    }

private:
    Platform::Event<int, std::shared_ptr<Protocol::ToonAccessData>> _onToonAccessDataUpdated;
};

} // namespace Orvane::Commerce
