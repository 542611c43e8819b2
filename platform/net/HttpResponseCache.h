#pragma once

#include "platform/net/HttpResponse.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Platform {

// Stored GET responses, one file per URL in a folder of the temporary cache.
// An entry's age counts from its last use (store or hit). Maintenance removes entries older
// than the age limit, then the least recently used ones until the total size fits the limit;
// it runs on a background thread while the app keeps using the cache.
class HttpResponseCache {
public:
    explicit HttpResponseCache(std::filesystem::path folder);
    ~HttpResponseCache();

    HttpResponseCache(const HttpResponseCache&) = delete;
    HttpResponseCache& operator=(const HttpResponseCache&) = delete;

    std::optional<HttpResponse> Find(const std::string& url);
    // Stores a 2xx response unless it says "Cache-Control: no-store". False on a write failure.
    bool Store(const std::string& url, const HttpResponse& response);
    void Remove(const std::string& url);
    void Clear();

    // Starts maintenance unless it is already running (then false).
    bool BeginMaintenance(std::chrono::seconds maxAge, std::uint64_t maxTotalBytes);
    bool IsMaintenanceRunning() const { return _maintenanceRunning.load(); }
    void WaitForMaintenance();

    // Bytes of all entries on disk.
    std::uint64_t TotalSize() const;
    const std::filesystem::path& Folder() const { return _folder; }

private:
    std::filesystem::path EntryPath(const std::string& url) const;
    void RunMaintenance(std::chrono::seconds maxAge, std::uint64_t maxTotalBytes);

    std::filesystem::path _folder;
    mutable std::mutex _mutex;
    std::atomic<bool> _maintenanceRunning{false};
    std::thread _maintenance;
};

} // namespace Platform
