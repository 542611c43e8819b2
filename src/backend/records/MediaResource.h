#pragma once

#include <string>
#include <string_view>

#include "src/core/json/JsonField.h"
#include "src/core/json/OrderedMap.h"

namespace Orvane::Protocol {

// One media collection of a title or an episode, with its addresses by size key.
struct MediaResource {
    static constexpr std::string_view CoverVertical = "cover_vertical";
    static constexpr std::string_view CoverHorizontal = "cover_horizontal";
    static constexpr std::string_view CoverSharing = "sharing";
    static constexpr std::string_view CoverVideo = "cover_video";
    static constexpr std::string_view CoverVideoHighRes = "cover_video_high_res";
    static constexpr std::string_view CoverVerticalHighRes = "cover_vertical_high_res";

    std::string uuid;
    std::string collection;
    std::string url;
    // Size key ("452w") to address, in the answer's order: the order settles ties between sizes.
    Json::OrderedMap<std::string, std::string> urls;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&MediaResource::uuid, "uuid"),
                            Json::Field(&MediaResource::collection, "collection"),
                            Json::Field(&MediaResource::url, "url"), Json::Field(&MediaResource::urls, "urls"));
    }
};

} // namespace Orvane::Protocol
