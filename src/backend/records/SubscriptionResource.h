#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/backend/records/IdResource.h"
#include "src/backend/records/SubscriptionPvsData.h"

namespace Orvane::Protocol {

// One subscription of the account. Two records are equal when they describe the same state,
// whatever their id and validation data, so a changed list can be told from a re-sent one.
struct SubscriptionResource : IdResource {
    std::string type;
    std::string skuName;
    std::string platform;
    std::string status;
    // Unix milliseconds, unlike every other protocol time.
    std::optional<std::int64_t> expiresAt;
    bool isActive = false;
    std::shared_ptr<SubscriptionPvsData> pvsData;
    int createdAt = 0;
    int updatedAt = 0;

    bool operator==(const SubscriptionResource& other) const;
    // Null equals nothing.
    bool Equals(const SubscriptionResource* other) const { return other && *this == *other; }
    std::size_t GetHashCode() const;

    static constexpr auto JsonFields()
    {
        return Json::Extends<IdResource>(Json::Field(&SubscriptionResource::type, "type"),
                                         Json::Field(&SubscriptionResource::skuName, "sku_name"),
                                         Json::Field(&SubscriptionResource::platform, "platform"),
                                         Json::Field(&SubscriptionResource::status, "status"),
                                         Json::Field(&SubscriptionResource::expiresAt, "expires_at"),
                                         Json::Field(&SubscriptionResource::isActive, "is_active"),
                                         Json::Field(&SubscriptionResource::pvsData, "pvs_data"),
                                         Json::Field(&SubscriptionResource::createdAt, "created_at"),
                                         Json::Field(&SubscriptionResource::updatedAt, "updated_at"));
    }
};

} // namespace Orvane::Protocol

template <>
struct std::hash<Orvane::Protocol::SubscriptionResource> {
    std::size_t operator()(const Orvane::Protocol::SubscriptionResource& value) const noexcept
    {
        return value.GetHashCode();
    }
};
