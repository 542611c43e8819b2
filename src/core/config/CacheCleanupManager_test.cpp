/*
 * Checks how the record's limits are converted and what they do to a real cache in a temporary
 * folder. Run is the shared path: it starts the config services with one record, fills the cache
 * with four entries, lets a manager trim it and waits for the end, after which the tests look at
 * the total size left.
 */
#include "src/core/config/CacheCleanupManager.h"

#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/config/records/CacheCleanupConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Orvane;
using namespace Orvane::Config;
using namespace Orvane::Config::Testing;
using namespace std::chrono_literals;

namespace {

std::shared_ptr<CacheCleanupConfig> Record(bool enabled, float days, float megabytes)
{
    auto record = std::make_shared<CacheCleanupConfig>();
    record->version = Version(1, 0, 0);
    record->isEnabled = enabled;
    record->expirationDurationDays = days;
    record->maxSizeMegabytes = megabytes;
    return record;
}

class CacheCleanupManagerTest : public ::testing::Test {
protected:
    void Run(std::shared_ptr<CacheCleanupConfig> record)
    {
        services = std::make_unique<ConfigServices>(ConfigMap{{"cache_cleanup_config", std::move(record)}});
        ASSERT_TRUE(services->Start());
        cache = std::make_unique<Platform::HttpResponseCache>(cacheFolder.Path() / "http");
        for (int i = 0; i < 4; ++i) {
            Platform::HttpResponse response;
            response.status = 200;
            response.result = Platform::HttpResult::Success;
            // Four bodies of 307200 bytes make 1228800, well above the 0.5 megabyte limit used
            // below.
            response.body.assign(std::size_t{300} * 1024, static_cast<std::uint8_t>('a' + i));
            ASSERT_TRUE(cache->Store("https://example.org/" + std::to_string(i), response));
        }
        CacheCleanupManager manager(*services->gameBalance, cache.get());
        manager.Initialize();
        // The loop has to turn until maintenance ends, or the size could be read while entries are
        // still being removed.
        services->loop.RunUntil([&] { return !cache->IsMaintenanceRunning(); }, 20000);
    }

    // Members are destroyed in reverse order, so the cache goes before the folder that holds its
    // files.
    Platform::Testing::TempFolder cacheFolder;
    std::unique_ptr<ConfigServices> services;
    std::unique_ptr<Platform::HttpResponseCache> cache;
};

} // namespace

TEST(CacheCleanupLimitsTest, LimitsAreClampedIntoTheCachesUnits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct SizeCase {
        float megabytes;
        std::uint64_t bytes;
    };
    for (const SizeCase& c : {SizeCase{0.5f, 524288u}, SizeCase{0, 0}, SizeCase{512, 536870912u}, SizeCase{-3, 0},
                              SizeCase{nan, 0}, SizeCase{1e30f, std::numeric_limits<std::uint64_t>::max()},
                              SizeCase{inf, std::numeric_limits<std::uint64_t>::max()}}) {
        SCOPED_TRACE(c.megabytes);
        EXPECT_EQ(CacheCleanupManager::SizeLimitBytes(c.megabytes), c.bytes);
    }
    struct AgeCase {
        float days;
        std::chrono::seconds age;
    };
    // 1.5 days are 129600 seconds, or 36 hours; 1e30 stops at the cap of 36500 days.
    for (const AgeCase& c : {AgeCase{0, 0s}, AgeCase{1.5f, 36h}, AgeCase{-1, 0s}, AgeCase{nan, 0s},
                             AgeCase{1e30f, std::chrono::seconds(36500LL * 86400)}}) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(CacheCleanupManager::AgeLimit(c.days), c.age);
    }
}

TEST_F(CacheCleanupManagerTest, SizeLimitTrimsTheCache)
{
    // 524288 bytes hold one body of 307200 but not two; the 30 days keep age from removing the new
    // entries.
    Run(Record(true, 30, 0.5f));
    EXPECT_LE(cache->TotalSize(), 524288u);
    EXPECT_GT(cache->TotalSize(), 0u) << "entries that fit stay";
}

TEST_F(CacheCleanupManagerTest, ZeroDaysRemovesEveryEntry)
{
    // 100 megabytes are far more than the four bodies take, so it is the age limit that empties
    // the cache.
    Run(Record(true, 0, 100));
    EXPECT_EQ(cache->TotalSize(), 0u);
}

TEST_F(CacheCleanupManagerTest, DisabledOrMissingRecordNeverStartsMaintenance)
{
    // Both limits are 0 and would empty the cache if the disabled record were applied.
    Run(Record(false, 0, 0));
    EXPECT_GE(cache->TotalSize(), 4u * 300 * 1024);

    services = std::make_unique<ConfigServices>();
    ASSERT_TRUE(services->Start());
    CacheCleanupManager manager(*services->gameBalance, cache.get());
    manager.Initialize();
    EXPECT_FALSE(cache->IsMaintenanceRunning());
    EXPECT_GE(cache->TotalSize(), 4u * 300 * 1024);
}
