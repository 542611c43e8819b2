/*
 * Keeps successful HTTP answers on disk, one file per URL, named by a hash of the URL. Store
 * writes a JSON line followed by the raw body; Find splits the two again and checks the URL
 * inside, since two URLs can share a hash. The file's modification time is the record of last use:
 * a write or a hit renews it, and RunMaintenance sorts by it. Maintenance scans the folder without
 * the mutex and takes it for one removal at a time, so lookups can go on in between.
 */
#include "platform/net/HttpResponseCache.h"

#include "platform/device/AtomicFile.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace Platform {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* EntryExtension = ".entry";

// Stable across runs, unlike std::hash.
std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    // Reading bytes as unsigned char keeps those from 0x80 up from being sign-extended, which
    // would flip the upper bits of the hash. The multiplication wraps modulo 2^64, as FNV-1a
    // expects.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool ForbidsStoring(const HttpResponse& response)
{
    // The header may occur several times and list several directives, so each value is searched
    // for the word in lower case.
    for (const std::string& value : response.headers.GetAll("Cache-Control")) {
        std::string lower(value);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.find("no-store") != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

HttpResponseCache::HttpResponseCache(fs::path folder) : _folder(std::move(folder))
{
    std::error_code ec;
    fs::create_directories(_folder, ec);
}

HttpResponseCache::~HttpResponseCache()
{
    // The thread uses this object, and destroying a std::thread that is still joinable ends the
    // process.
    WaitForMaintenance();
}

fs::path HttpResponseCache::EntryPath(const std::string& url) const
{
    // Sixteen hex digits and the terminating null.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(Fnv1a(url)));
    return _folder / (std::string(name) + EntryExtension);
}

// An entry: one JSON line {"url", "status", "headers"}, then the body bytes.
std::optional<HttpResponse> HttpResponseCache::Find(const std::string& url)
{
    const fs::path path = EntryPath(url);
    std::optional<std::string> content;
    {
        // The lock ends with this block because Remove, called below for damaged entries, takes
        // the same non-recursive mutex.
        std::lock_guard lock(_mutex);
        content = ReadWholeFile(path);
    }
    if (!content)
        return std::nullopt;
    // The first newline is the separator even when the body contains others: dump() writes one
    // line and escapes newlines inside strings.
    const std::size_t newline = content->find('\n');
    if (newline == std::string::npos)
        return std::nullopt;
    HttpResponse response;
    try {
        const json meta = json::parse(content->substr(0, newline));
        if (meta.at("url").get<std::string>() != url)
            return std::nullopt; // another URL with the same hash
        // Only answers with a status were stored; anything else is damage (and a cast of an
        // out-of-range number would be undefined).
        const json& status = meta.at("status");
        if (!status.is_number_integer() || status.get<std::int64_t>() < 100 || status.get<std::int64_t>() > 599) {
            Remove(url);
            return std::nullopt;
        }
        response.status = static_cast<long>(status.get<std::int64_t>());
        for (const auto& field : meta.at("headers"))
            response.headers.Add(field.at(0).get<std::string>(), field.at(1).get<std::string>());
    } catch (const json::exception&) {
        Remove(url);
        return std::nullopt;
    }
    response.body.assign(content->begin() + static_cast<std::ptrdiff_t>(newline) + 1, content->end());
    response.result = HttpResult::Success;
    response.effectiveUrl = url;
    response.fromCache = true;
    // Age counts from the last use.
    std::error_code ec;
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    return response;
}

bool HttpResponseCache::Store(const std::string& url, const HttpResponse& response)
{
    if (!response.HasResponse() || !response.IsSuccessStatus() || ForbidsStoring(response))
        return false;
    json headers = json::array();
    for (const auto& [name, value] : response.headers.Fields())
        headers.push_back({name, value});
    std::string content;
    try {
        content = json{{"url", url}, {"status", response.status}, {"headers", headers}}.dump();
    } catch (const json::exception&) {
        return false; // header bytes that are not UTF-8
    }
    content += '\n';
    content.append(response.body.begin(), response.body.end());
    std::lock_guard lock(_mutex);
    return WriteFileAtomically(EntryPath(url), content, 0600);
}

void HttpResponseCache::Remove(const std::string& url)
{
    std::lock_guard lock(_mutex);
    std::error_code ec;
    fs::remove(EntryPath(url), ec);
}

void HttpResponseCache::Clear()
{
    std::lock_guard lock(_mutex);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(_folder, ec))
        if (entry.path().extension() == EntryExtension)
            fs::remove(entry.path(), ec);
}

std::uint64_t HttpResponseCache::TotalSize() const
{
    std::uint64_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(_folder, ec)) {
        if (entry.path().extension() != EntryExtension)
            continue;
        const auto size = entry.file_size(ec);
        if (!ec)
            total += size;
    }
    return total;
}

bool HttpResponseCache::BeginMaintenance(std::chrono::seconds maxAge, std::uint64_t maxTotalBytes)
{
    // The exchange lets one caller through until the thread clears the flag as its last step. The
    // join below therefore waits only for a thread that is already ending; assigning over a
    // joinable thread would end the process.
    if (_maintenanceRunning.exchange(true))
        return false;
    if (_maintenance.joinable())
        _maintenance.join();
    _maintenance = std::thread([this, maxAge, maxTotalBytes] {
        RunMaintenance(maxAge, maxTotalBytes);
        _maintenanceRunning = false;
    });
    return true;
}

void HttpResponseCache::WaitForMaintenance()
{
    if (_maintenance.joinable())
        _maintenance.join();
}

void HttpResponseCache::RunMaintenance(std::chrono::seconds maxAge, std::uint64_t maxTotalBytes)
{
    struct Entry {
        fs::path path;
        fs::file_time_type lastUse;
        std::uint64_t size;
    };
    std::vector<Entry> entries;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(_folder, ec)) {
        std::error_code itemError;
        if (item.path().extension() == ".tmp") {
            // Left over by an interrupted write.
            entries.push_back({item.path(), fs::file_time_type::min(), 0});
            continue;
        }
        if (item.path().extension() != EntryExtension)
            continue;
        const auto size = item.file_size(itemError);
        const auto time = item.last_write_time(itemError);
        if (!itemError)
            entries.push_back({item.path(), time, size});
    }
    const auto now = fs::file_time_type::clock::now();
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    std::uint64_t total = 0;
    for (const Entry& entry : entries)
        total += entry.size;
    // Oldest first, one pass serves both limits. With four entries of 1000 bytes and a limit of
    // 2500, the total falls from 4000 to 3000 to 2000, and the two most recently used stay.
    for (const Entry& entry : entries) {
        // The minimum is tested before the subtraction, because subtracting it from now would
        // overflow.
        const bool tooOld = entry.lastUse == fs::file_time_type::min() || now - entry.lastUse >= maxAge;
        if (!tooOld && total <= maxTotalBytes)
            continue;
        std::lock_guard lock(_mutex);
        std::error_code removeError;
        // An entry that something else has already deleted also leaves the total; otherwise newer
        // entries would be removed to make up for it.
        if (fs::remove(entry.path, removeError) || !fs::exists(entry.path, removeError))
            total -= entry.size;
    }
}

} // namespace Platform
