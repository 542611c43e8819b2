#pragma once

#include <string_view>

namespace Orvane::Protocol {

// Sort keys of the title lists; a `sort` field holds one, "-" first for descending order.
struct SortingValues {
    static constexpr std::string_view Title = "title";
    static constexpr std::string_view Views = "views";
    static constexpr std::string_view Likes = "likes";
    static constexpr std::string_view Favorites = "favorites";
    static constexpr std::string_view LastEpisodeDate = "lastEpisodeDate";
    static constexpr std::string_view LastOpened = "lastOpened";
    static constexpr std::string_view AccessExpire = "accessExpire";
};

} // namespace Orvane::Protocol
