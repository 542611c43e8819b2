/*
 * Serves preferences from three maps, one for each stored type, in front of the device's store. A
 * read tries its own map, then the store, and remembers only keys that exist there. A write checks
 * the other two maps, then sets the store, requests a save and updates its map last. Bool passes
 * through the int functions, while dates, time spans and doubles pass through the string ones, so
 * the type check is needed in just three setters. That check knows the types this instance has
 * cached.
 */
#include "src/core/storage/AppPreferences.h"

#include <charconv>
#include <cstdint>

#include "src/core/json/DateTimeFormats.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::StorageSystem {

namespace {

constexpr std::int64_t UtcKindBit = std::int64_t{1} << 62;
// Keeps bits 0 to 61, which removes the flag and the sign, so the ticks read back are never
// negative.
constexpr std::int64_t TicksMask = UtcKindBit - 1;

// std::to_chars ignores the locale and writes the shortest text that reads back as the same value,
// such as "2.25".
template <typename T>
std::string NumberText(T value)
{
    // The longest double in this form takes 24 characters, so 40 always suffice and the result
    // needs no error check.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string_view Trim(std::string_view text)
{
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return {};
    // For " 1.5 " start is 1 and the last match 3, giving a length of 3. The view points into the
    // caller's text.
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

} // namespace

int AppPreferences::GetInt(const std::string& key, int defaultValue)
{
    if (const auto found = CachedIntValues.find(key); found != CachedIntValues.end())
        return found->second;
    // The default is returned without being cached, so a later read may pass another default and a
    // later write may choose another type.
    if (!_store.HasKey(key))
        return defaultValue;
    return CachedIntValues[key] = _store.GetInt(key, defaultValue);
}

float AppPreferences::GetFloat(const std::string& key, float defaultValue)
{
    if (const auto found = CachedFloatValues.find(key); found != CachedFloatValues.end())
        return found->second;
    if (!_store.HasKey(key))
        return defaultValue;
    return CachedFloatValues[key] = _store.GetFloat(key, defaultValue);
}

// Null means that neither the cache nor the store has the key. The pointer leads into the map,
// whose elements stay put when it rehashes, so it holds until the key is erased.
const std::string* AppPreferences::FindString(const std::string& key)
{
    if (const auto found = CachedStringValues.find(key); found != CachedStringValues.end())
        return &found->second;
    if (!_store.HasKey(key))
        return nullptr;
    return &(CachedStringValues[key] = _store.GetString(key));
}

std::string AppPreferences::GetString(const std::string& key, const std::string& defaultValue)
{
    const std::string* value = FindString(key);
    return value ? *value : defaultValue;
}

// Returns false every time, so that a setter can log and fail in one statement.
bool AppPreferences::Refuse(const std::string& key, const std::string& valueText) const
{
    Vessik::LogError("Possible PreferenceStore value override by key: '" + key + "' with value: '" + valueText + "'",
                     LogChannel);
    return false;
}

bool AppPreferences::SetInt(const std::string& key, int value)
{
    // Tested before the store is touched: a refused write changes neither the store nor the cache.
    if (CachedFloatValues.count(key) || CachedStringValues.count(key))
        return Refuse(key, NumberText(value));
    _store.SetInt(key, value);
    _store.RequestSave();
    CachedIntValues[key] = value;
    return true;
}

bool AppPreferences::SetFloat(const std::string& key, float value)
{
    if (CachedIntValues.count(key) || CachedStringValues.count(key))
        return Refuse(key, NumberText(value));
    _store.SetFloat(key, value);
    _store.RequestSave();
    CachedFloatValues[key] = value;
    return true;
}

bool AppPreferences::SetString(const std::string& key, const std::string& value)
{
    if (CachedFloatValues.count(key) || CachedIntValues.count(key))
        return Refuse(key, value);
    try {
        _store.SetString(key, value);
    } catch (const std::exception& exception) {
        Vessik::LogError("Unable to store the value of '" + key + "': " + exception.what(), LogChannel);
        // Leaving here skips the save request and keeps the cached value as it was.
        return false;
    }
    _store.RequestSave();
    CachedStringValues[key] = value;
    return true;
}

bool AppPreferences::GetBool(const std::string& key, bool defaultValue)
{
    // Only 1 counts as true; a stored 2 reads as false even when the default is true.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool AppPreferences::SetBool(const std::string& key, bool value)
{
    return SetInt(key, value ? 1 : 0);
}

bool AppPreferences::ToggleBool(const std::string& key, bool defaultValue)
{
    const bool value = !GetBool(key, defaultValue);
    SetBool(key, value);
    return value;
}

DateTime AppPreferences::GetDate(const std::string& key, DateTime defaultValue)
{
    const std::string* text = FindString(key);
    if (!text || text->empty())
        return defaultValue;
    std::int64_t packed = 0;
    const auto result = std::from_chars(text->data(), text->data() + text->size(), packed);
    // The number must span the whole text: "12x" stops at the x and gives the default.
    if (result.ec != std::errc() || result.ptr != text->data() + text->size())
        return defaultValue;
    const std::int64_t ticks = packed & TicksMask;
    // Text "9223372036854775807" still has 62 set bits after masking, which is past the last valid
    // date, so it gives the default.
    if (ticks > DateTime::MaxTicks)
        return defaultValue;
    return Json::DateTimeFormats::ToLocal(DateTime(ticks, DateTimeKind::Utc));
}

bool AppPreferences::SetDate(const std::string& key, DateTime value)
{
    // Converting first makes the local and UTC forms of one moment produce the same text.
    const DateTime utc = Json::DateTimeFormats::ToUniversal(value);
    return SetString(key, NumberText(utc.Ticks() | UtcKindBit));
}

TimeSpan AppPreferences::GetTimeSpan(const std::string& key, TimeSpan defaultValue)
{
    const std::string* text = FindString(key);
    if (!text || text->empty())
        return defaultValue;
    return Json::DateTimeFormats::ParseTimeSpan(*text).value_or(defaultValue);
}

bool AppPreferences::SetTimeSpan(const std::string& key, TimeSpan value)
{
    return SetString(key, Json::DateTimeFormats::FormatTimeSpan(value));
}

double AppPreferences::GetDouble(const std::string& key)
{
    const std::string* stored = FindString(key);
    std::string_view text = Trim(stored ? std::string_view(*stored) : std::string_view("0.0"));
    std::string digits;
    digits.reserve(text.size());
    // Commas are taken as thousands separators and dropped, so "1,000.5" becomes 1000.5 and "1,5"
    // becomes 15.
    for (char c : text) {
        if (c != ',')
            digits.push_back(c);
    }
    std::string_view number = digits;
    // std::from_chars accepts a minus sign but no plus.
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // Trailing characters and values out of range give 0 as well.
    if (result.ec != std::errc() || result.ptr != number.data() + number.size())
        return 0;
    return value;
}

bool AppPreferences::SetDouble(const std::string& key, double value)
{
    return SetString(key, NumberText(value));
}

bool AppPreferences::HasKey(const std::string& key) const
{
    return CachedIntValues.count(key) || CachedFloatValues.count(key) || CachedStringValues.count(key) ||
           _store.HasKey(key);
}

void AppPreferences::DeleteKey(const std::string& key)
{
    // Leaving all three maps also frees the key's type, so the next write may use another one.
    CachedIntValues.erase(key);
    CachedFloatValues.erase(key);
    CachedStringValues.erase(key);
    _store.DeleteKey(key);
}

void AppPreferences::DeleteAll()
{
    CachedIntValues.clear();
    CachedFloatValues.clear();
    CachedStringValues.clear();
    _store.DeleteAll();
}

void AppPreferences::Save()
{
    // An explicit save is rare and often means "off the disk now" (a credential moved to the
    // protected store), so it writes at once; the setters leave the write to the frame's end.
    _store.Save();
}

} // namespace Orvane::StorageSystem
