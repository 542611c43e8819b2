/*
 * Finds a media collection by name and chooses one address from it. The overloads narrow step by
 * step: a cover kind becomes a collection name and a preferred size, the name becomes a record,
 * and the record becomes an address. A missing collection travels down as a null record and comes
 * out as an empty optional.
 */
#include "src/backend/resources/MediaResourceExtensions.h"

#include "src/backend/resources/CoverTypeExtensions.h"
#include "src/core/logging/Vessik.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace Orvane::Protocol {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

int MediaResourceExtensions::PreferredCoverSize(CoverType coverType)
{
    switch (coverType) {
    case CoverType::Horizontal:
        return 1078;
    case CoverType::Vertical:
        return 452;
    case CoverType::Sharing:
        return 1200;
    case CoverType::Video:
        return 452;
    // Both high-resolution kinds share one size.
    case CoverType::VideoHighRes:
    case CoverType::VerticalHighRes:
        return 1024;
    }
    throw std::invalid_argument("Unknown cover type " + std::to_string(static_cast<int>(coverType)));
}

const MediaResource* MediaResourceExtensions::GetMediaResource(const ValueList<MediaResource>& media,
                                                               CoverType coverType, bool logError)
{
    return GetMediaResource(media, CoverTypeExtensions::GetCoverCollectionName(coverType), logError);
}

const MediaResource* MediaResourceExtensions::GetMediaResource(const ValueList<MediaResource>& media,
                                                               std::string_view collectionName, bool logError)
{
    if (media) {
        for (const MediaResource& entry : *media)
            if (entry.collection == collectionName)
                return &entry;
    }
    if (logError)
        Vessik::LogError("Collection with name " + std::string(collectionName) + " isn't found", LogChannel);
    return nullptr;
}

std::optional<std::string> MediaResourceExtensions::GetCoverUrl(const ValueList<MediaResource>& media,
                                                                CoverType coverType, bool logError)
{
    return GetCoverUrl(media, coverType, PreferredCoverSize(coverType), logError);
}

std::optional<std::string> MediaResourceExtensions::GetCoverUrl(const ValueList<MediaResource>& media,
                                                                CoverType coverType, int preferredSize, bool logError)
{
    return GetCoverUrl(GetMediaResource(media, coverType, logError), preferredSize);
}

std::optional<std::string> MediaResourceExtensions::GetCoverUrl(const MediaResource* mediaResource, int preferredSize)
{
    if (!mediaResource)
        return std::nullopt;
    // A single address wins outright; the preferred size and the size list are then ignored.
    if (!mediaResource->url.empty())
        return mediaResource->url;

    // Null until the first usable key, which is therefore taken at whatever distance.
    const std::string* nearest = nullptr;
    std::int64_t nearestDistance = 0;
    for (const auto& [key, address] : mediaResource->urls) {
        const std::optional<int> size = ParseSizeKey(key);
        if (!size)
            continue;
        if (*size == preferredSize)
            return address;
        // Widened before subtracting, since a negative size could overflow an int. With 452
        // preferred, "300w" is 152 away and "600w" is 148 away, so "600w" wins.
        const std::int64_t distance = std::llabs(static_cast<std::int64_t>(*size) - preferredSize);
        // The strict comparison keeps the earlier of two equally near sizes.
        if (!nearest || distance < nearestDistance) {
            nearest = &address;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return std::nullopt;
    return *nearest;
}

bool MediaResourceExtensions::HasCoverUrl(const ValueList<MediaResource>& media, CoverType coverType)
{
    return HasCoverUrl(media, CoverTypeExtensions::GetCoverCollectionName(coverType));
}

bool MediaResourceExtensions::HasCoverUrl(const ValueList<MediaResource>& media, std::string_view collectionName)
{
    // True does not promise an address: GetCoverUrl still returns nothing if the single address is
    // empty and no size key parses.
    return GetMediaResource(media, collectionName, false) != nullptr;
}

std::optional<int> MediaResourceExtensions::ParseSizeKey(std::string_view key)
{
    if (key.empty())
        return std::nullopt;
    // The last character is a unit mark, not part of the number.
    std::string_view number = key.substr(0, key.size() - 1);
    while (!number.empty() && IsBlank(number.front()))
        number.remove_prefix(1);
    while (!number.empty() && IsBlank(number.back()))
        number.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus sign, so a plus is removed by hand: "+452w"
    // gives 452.
    const bool plus = !number.empty() && number.front() == '+';
    if (plus)
        number.remove_prefix(1);
    // Stops "+-5w" from being read as -5 once its plus is gone; a key of one character, such as
    // "w", leaves nothing here.
    if (number.empty() || (plus && number.front() == '-'))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must use up all the text, so "45x2w" is refused although 45 could be read; a
    // value too large for int is refused as well.
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

} // namespace Orvane::Protocol
