/*
 * Reads the clean-up record, turns its days and megabytes into seconds and bytes, and has the
 * response cache trim itself by them. CleanUp then waits frame by frame until the cache is done,
 * and the destructor cancels that wait through the shared _lifetime.
 */
#include "src/core/config/CacheCleanupManager.h"

#include "src/core/config/FirebaseNames.h"
#include "src/core/config/records/CacheCleanupConfig.h"

#include "platform/runtime/Awaiters.h"

#include <cmath>
#include <limits>

namespace Orvane::Config {

CacheCleanupManager::CacheCleanupManager(GameBalanceController& gameBalance, Platform::HttpResponseCache* cache)
    : _gameBalance(gameBalance), _cache(cache)
{
}

CacheCleanupManager::~CacheCleanupManager()
{
    _lifetime.Cancel();
}

void CacheCleanupManager::Initialize()
{
    CleanUp().Forget();
}

std::chrono::seconds CacheCleanupManager::AgeLimit(float expirationDurationDays)
{
    double days = static_cast<double>(expirationDurationDays);
    // Written as a negated test so that NaN, which fails the comparison, also becomes 0.
    if (!(days > 0))
        days = 0;
    if (days > MaxExpirationDays)
        days = MaxExpirationDays;
    // 1.5 days give 129600 seconds; the cap gives 3153600000, which needs 64 bits.
    return std::chrono::seconds(static_cast<std::int64_t>(days * 86400.0));
}

std::uint64_t CacheCleanupManager::SizeLimitBytes(float maxSizeMegabytes)
{
    // 0.5 gives 524288; a product too large for float becomes infinity and is caught by the upper
    // check.
    const float bytes = maxSizeMegabytes * 1024.0f * 1024.0f;
    if (!(bytes > 0))
        return 0;
    // 2^64 is exactly representable; anything at or above it does not fit.
    if (bytes >= 18446744073709551616.0f)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(bytes);
}

Platform::Task<> CacheCleanupManager::CleanUp()
{
    const auto config = _gameBalance.GetConfig<CacheCleanupConfig>(FirebaseNames::CacheCleanupConfig);
    if (!config || !config->isEnabled || !_cache)
        co_return;
    try {
        _cache->BeginMaintenance(AgeLimit(config->expirationDurationDays), SizeLimitBytes(config->maxSizeMegabytes));
    } catch (const std::exception& exception) {
        // A start that throws is logged and ends the clean-up, so the wait below is not reached.
        Vessik::LogError(std::string("Unable to clean up the response cache: ") + exception.what(), LogChannel);
        co_return;
    }
    const Platform::CancellationToken token = _lifetime.Token();
    while (_cache->IsMaintenanceRunning())
        co_await Platform::NextFrame(token);
}

} // namespace Orvane::Config
