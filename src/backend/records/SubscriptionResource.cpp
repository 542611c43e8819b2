/*
 * Implements value equality and a matching hash over the same eight members, so records can serve
 * as keys in hashed containers. A member that is hashed but not compared would let equal records
 * get different hashes.
 */
#include "src/backend/records/SubscriptionResource.h"

#include <string_view>

namespace Orvane::Protocol {

namespace {

// Order matters: the shifts mix in the earlier seed, so swapping the values of type and platform
// normally gives a different hash.
void Combine(std::size_t& seed, std::size_t hash)
{
    seed ^= hash + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

} // namespace

bool SubscriptionResource::operator==(const SubscriptionResource& other) const
{
    return type == other.type && skuName == other.skuName && platform == other.platform && status == other.status &&
           expiresAt == other.expiresAt && isActive == other.isActive && createdAt == other.createdAt &&
           updatedAt == other.updatedAt;
}

std::size_t SubscriptionResource::GetHashCode() const
{
    std::size_t seed = 0;
    Combine(seed, std::hash<std::string_view>{}(type));
    Combine(seed, std::hash<std::string_view>{}(skuName));
    Combine(seed, std::hash<std::string_view>{}(platform));
    Combine(seed, std::hash<std::string_view>{}(status));
    Combine(seed, std::hash<std::optional<std::int64_t>>{}(expiresAt));
    Combine(seed, std::hash<bool>{}(isActive));
    Combine(seed, std::hash<int>{}(createdAt));
    Combine(seed, std::hash<int>{}(updatedAt));
    return seed;
}

} // namespace Orvane::Protocol
