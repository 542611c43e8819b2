/*
 * Fetches the slices of a comic episode and keeps, for each slice, one address and the size read
 * from its file name. Initialize sets the toon id, SendRequest awaits the answer, and
 * ParseResponse chooses an address with PickSliceUrl and reads it with ParseSliceSize before
 * storing the entry by episode id. The getters look entries up through Find and fall back to
 * defaults with a log line. Sizes may be unknown, in which case they hold zeros, and RowHeight
 * turns them into a usable height.
 */
#include "src/reader/GetStripWithSlicesRequestController.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>

#include "platform/runtime/ListPool.h"
#include "src/backend/requests/catalogue/GetStripWithSlicesRequestV2.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::Reader {

namespace {

// PickSliceUrl returns a reference, so its empty answer needs an object that outlives the call.
const std::string NoUrl;

// A decimal integer with optional surrounding blanks and sign; none for anything else.
std::optional<int> ParseSizePart(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    // A sign with no digit after it is not a number; without this check "-" would read as 0.
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value cannot grow far enough to overflow long long. The
        // limit applies before the sign, so the lowest int, whose magnitude is one above the
        // maximum, is refused.
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

// "720w" -> 720; -1 when the key is not a width key.
int WidthOfKey(std::string_view key)
{
    // A lone "w" is refused here, since it would otherwise pass the loop untouched and count as
    // width 0.
    if (key.size() < 2 || key.back() != 'w')
        return -1;
    key.remove_suffix(1);
    int value = 0;
    for (const char c : key) {
        // The limit is tested before the next digit is added, so the result is at most 10,000,009
        // and fits an int. Signs and blanks are refused, unlike in ParseSizePart.
        if (c < '0' || c > '9' || value > 1'000'000)
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

// The client is kept by reference and must outlive this object. The map made here is not made
// again after Dispose.
GetStripWithSlicesRequestController::GetStripWithSlicesRequestController(Protocol::IGameClient& client)
    : _client(client), _stripEntries(std::make_unique<std::unordered_map<int, StripEntry>>())
{
}

GetStripWithSlicesRequestController::~GetStripWithSlicesRequestController()
{
    Dispose();
}

// A null toon gives id 0; entries stored earlier stay until Reset.
void GetStripWithSlicesRequestController::Initialize(std::shared_ptr<Protocol::ToonResource> toonResource)
{
    _toonId = toonResource ? toonResource->id : 0;
}

// One stored episode is enough, even if its strip has no slices.
bool GetStripWithSlicesRequestController::IsReady() const
{
    return _stripEntries && !_stripEntries->empty();
}

void GetStripWithSlicesRequestController::ClearEntries()
{
    if (!_stripEntries)
        return;
    // Gives each vector back to the pool while its entry still exists; clearing the map first
    // would destroy them.
    for (auto& [id, entry] : *_stripEntries)
        Platform::ListPool<SliceEntry>::Release(entry.Slices);
    _stripEntries->clear();
}

void GetStripWithSlicesRequestController::Reset()
{
    ClearEntries();
}

// Cancelling comes first, so that a pending request ends at its token check. The map is then
// removed, and later lookups behave as if nothing were loaded.
void GetStripWithSlicesRequestController::Dispose()
{
    _lifetime.Cancel();
    ClearEntries();
    _stripEntries.reset();
}

Platform::Task<> GetStripWithSlicesRequestController::SendRequest(int episodeId)
{
    // Held in the coroutine frame, so checking it after the await does not touch this object,
    // which may be gone by then.
    const Platform::CancellationToken token = _lifetime.Token();
    auto request = std::make_shared<Protocol::GetStripWithSlicesRequestV2>(_toonId, episodeId);
    try {
        Platform::Task<std::shared_ptr<Protocol::GetStripWithSlicesResponseV2>> sending =
            request->SendAsync(_client, token);
        std::shared_ptr<Protocol::GetStripWithSlicesResponseV2> response = co_await sending;
        // Stops an answer that arrives after Dispose before ParseResponse can use members.
        token.ThrowIfCancellationRequested();
        ParseResponse(episodeId, *response);
    } catch (const std::exception& exception) {
        // A cancelled request is rethrown quietly; any other standard exception is logged once and
        // rethrown to fail the caller's task.
        if (token.IsCancellationRequested())
            throw;
        Vessik::LogError(std::string("Unable to get strip resource, exception = ") + exception.what(), LogChannel);
        throw;
    }
}

void GetStripWithSlicesRequestController::ParseResponse(int episodeId,
                                                        const Protocol::GetStripWithSlicesResponseV2& response)
{
    if (!_stripEntries)
        return;
    // Two requests for one episode can both be answered. The first entry is kept, so pointers
    // already handed out by GetItemContent are not disturbed.
    if (_stripEntries->contains(episodeId)) {
        Vessik::LogError("Parsing response when an entry with the same episode id already exists, episodeId = " +
                             std::to_string(episodeId),
                         LogChannel);
        return;
    }
    std::vector<SliceEntry> slices = Platform::ListPool<SliceEntry>::Get();
    // Missing data or media is not an error: the episode is stored with no slices.
    if (response.data && response.data->media) {
        const auto& media = *response.data->media;
        slices.reserve(media.size());
        for (const auto& item : media) {
            const std::string& url = PickSliceUrl(item);
            // A slice whose size cannot be read is still added, with zeros, so indices keep
            // matching the order of media in the answer.
            slices.push_back({url, ParseSliceSize(url)});
        }
    }
    _stripEntries->emplace(episodeId, StripEntry{response.data, std::move(slices)});
}

// Tries the target key, then the nearest width, then whatever address there is. The result refers
// into media or to NoUrl, so copy it if it must outlive media.
const std::string& GetStripWithSlicesRequestController::PickSliceUrl(const Protocol::SliceMediaResource& media)
{
    if (const auto exact = media.urls.find(TargetMediaResolution); exact != media.urls.end())
        return exact->second;
    const int target = WidthOfKey(TargetMediaResolution);
    const std::string* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (const auto& [key, url] : media.urls) {
        const int width = WidthOfKey(key);
        if (width < 0)
            continue;
        const int distance = std::abs(width - target);
        // The strict comparison keeps the first of two equally distant widths, so a tie is settled
        // by the iteration order of the map.
        if (distance < bestDistance) {
            best = &url;
            bestDistance = distance;
        }
    }
    if (best)
        return *best;
    // No width key at all: any address still shows the slice.
    for (const auto& [key, url] : media.urls)
        return url;
    return NoUrl;
}

// Reads the last two underscore-separated parts before the extension: "name_720_1500.webp" gives
// 720 by 1500. With a single underscore, as in "abc_1280.webp", the number is the height and the
// width stays 0.
Platform::Vector2 GetStripWithSlicesRequestController::ParseSliceSize(std::string_view url)
{
    // Searching from the end finds the extension even when the host or the name contains dots.
    const std::size_t dot = url.rfind('.');
    if (dot == std::string_view::npos)
        return {0, 0};
    const std::string_view head = url.substr(0, dot);
    const std::size_t last = head.rfind('_');
    if (last == std::string_view::npos)
        return {0, 0};
    // A size that cannot be read is unknown as a whole, never half of one.
    const std::optional<int> height = ParseSizePart(head.substr(last + 1));
    if (!height)
        return {0, 0};
    // With the underscore at position 0, last - 1 would wrap around and rfind would return that
    // same underscore, so this case counts as having no second one.
    const std::size_t second = last == 0 ? std::string_view::npos : head.rfind('_', last - 1);
    if (second == std::string_view::npos)
        return {0, static_cast<float>(*height)};
    // The length leaves out both underscores. Two in a row give an empty part, which is unreadable
    // and makes the whole size unknown.
    const std::optional<int> width = ParseSizePart(head.substr(second + 1, last - second - 1));
    if (!width)
        return {0, 0};
    return {static_cast<float>(*width), static_cast<float>(*height)};
}

// Scales the height to the row width: 720 by 1500 in a row of 360 gives 1500 * 360 / 720 = 750.
float GetStripWithSlicesRequestController::RowHeight(Platform::Vector2 size, float rowWidth)
{
    // Written as negated comparisons so that NaN fails them too. An unknown size gives a square
    // row instead of a division by zero.
    if (!(size.x > 0) || !(size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y))
        return rowWidth;
    return size.y * rowWidth / size.x;
}

// Returns null for an unknown episode and after Dispose alike, and leaves the logging to the
// getters.
const GetStripWithSlicesRequestController::StripEntry* GetStripWithSlicesRequestController::Find(int episodeId) const
{
    if (!_stripEntries)
        return nullptr;
    const auto it = _stripEntries->find(episodeId);
    return it == _stripEntries->end() ? nullptr : &it->second;
}

int GetStripWithSlicesRequestController::GetItemsCount(int episodeId) const
{
    const StripEntry* entry = Find(episodeId);
    if (!entry) {
        Vessik::LogError("GetItemsCount: strip resource is not loaded, episodeId = " + std::to_string(episodeId),
                         LogChannel);
        return 0;
    }
    return static_cast<int>(entry->Slices.size());
}

// Unlike the novel source, a missing episode gives null here, so check before dereferencing. The
// pointer is good until the entries are cleared, and an index out of range throws
// std::out_of_range.
const std::string* GetStripWithSlicesRequestController::GetItemContent(int episodeId, int index) const
{
    const StripEntry* entry = Find(episodeId);
    if (!entry) {
        Vessik::LogError("GetItemContent: strip resource is not loaded, episodeId = " + std::to_string(episodeId) +
                             ", index = " + std::to_string(index),
                         LogChannel);
        return nullptr;
    }
    return &entry->Slices.at(static_cast<std::size_t>(index)).Url;
}

// Zeros mean either a strip that is not loaded, which is logged, or a slice of unknown size, which
// is not.
Platform::Vector2 GetStripWithSlicesRequestController::GetItemSize(int episodeId, int index) const
{
    const StripEntry* entry = Find(episodeId);
    if (!entry) {
        Vessik::LogError("GetItemSize: strip resource is not loaded, episodeId = " + std::to_string(episodeId) +
                             ", index = " + std::to_string(index),
                         LogChannel);
        return {0, 0};
    }
    return entry->Slices.at(static_cast<std::size_t>(index)).Size;
}

// An unset position and an answer without data both read as 0 without a log line.
int GetStripWithSlicesRequestController::GetCurrentPosition(int episodeId) const
{
    const StripEntry* entry = Find(episodeId);
    if (!entry) {
        Vessik::LogError("Unable to get current position, strip is not loaded, episodeId = " +
                             std::to_string(episodeId),
                         LogChannel);
        return 0;
    }
    return entry->Resource ? entry->Resource->currentPosition.value_or(0) : 0;
}

// 0 is also returned for a stored answer without data, so it does not prove that the strip is
// missing.
int GetStripWithSlicesRequestController::GetContentVersion(int episodeId) const
{
    const StripEntry* entry = Find(episodeId);
    if (!entry) {
        Vessik::LogError("Unable to get content version, strip is not loaded, episodeId = " + std::to_string(episodeId),
                         LogChannel);
        return 0;
    }
    return entry->Resource ? entry->Resource->version : 0;
}

} // namespace Orvane::Reader
