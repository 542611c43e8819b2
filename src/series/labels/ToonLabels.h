#pragma once

#include <string_view>

namespace Orvane::Series {

// The ids of the badges a card or the series page header can carry; the back end sends the
// first three in a title's "labels", the app works out the rest.
struct ToonLabels {
    static constexpr std::string_view New = "new";
    static constexpr std::string_view Premium = "premium";
    static constexpr std::string_view Up = "up";
    static constexpr std::string_view AdPass = "adPass";
    static constexpr std::string_view DailyPass = "dailyPass";
    static constexpr std::string_view Limited = "limited";
};

} // namespace Orvane::Series
