#pragma once

#include "src/core/config/GameBalanceController.h"

#include "platform/di/IInitializable.h"
#include "platform/net/HttpResponseCache.h"
#include "platform/runtime/Cancellation.h"

#include <chrono>
#include <cstdint>
#include <string_view>

namespace Orvane::Config {

// Trims the HTTP response cache once per app load by the limits of "cache_cleanup_config".
class CacheCleanupManager final : public Platform::IInitializable {
public:
    static constexpr std::string_view LogChannel = "CacheCleanupManager";
    // Limits beyond these mean "keep everything" anyway and would overflow the cache's units.
    static constexpr double MaxExpirationDays = 36500.0;

    // Without a cache there is nothing to trim.
    CacheCleanupManager(GameBalanceController& gameBalance, Platform::HttpResponseCache* cache);
    ~CacheCleanupManager() override;

    // Begins the clean-up; the wait for its end goes on after the call has returned.
    void Initialize() override;

    // The record's limits in the cache's units: negative and NaN give 0, huge values the largest.
    static std::chrono::seconds AgeLimit(float expirationDurationDays);
    static std::uint64_t SizeLimitBytes(float maxSizeMegabytes);

private:
    Platform::Task<> CleanUp();

    GameBalanceController& _gameBalance;
    Platform::HttpResponseCache* _cache;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Config
