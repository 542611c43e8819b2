#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "src/backend/records/BlockResponseDataTypeSuffixProvider.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

template <class TData = void>
struct BlockResponseData;

// One home-feed block; BlockResponseData<> is the common type of every kind.
template <>
struct BlockResponseData<void> {
    std::string title;
    std::string type;
    std::string slug;

    virtual ~BlockResponseData() = default;

    // Empty for no suffix.
    virtual std::string GetTypeSuffix() const = 0;

    // The id of the block's view template: the type, or "type-suffix".
    std::string GetPrefabId() const;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&BlockResponseData::title, "title"),
                            Json::Field(&BlockResponseData::type, "type"),
                            Json::Field(&BlockResponseData::slug, "slug"));
    }
};

template <class TData>
struct BlockResponseData : BlockResponseData<void> {
    static_assert(std::is_base_of_v<BlockResponseDataTypeSuffixProvider, TData>);

    std::shared_ptr<TData> data;

    std::string GetTypeSuffix() const override { return data ? data->GetTypeSuffix() : std::string(); }

    static constexpr auto JsonFields()
    {
        return Json::Extends<BlockResponseData<void>>(Json::Field(&BlockResponseData::data, "data"));
    }
};

} // namespace Orvane::Protocol
