#pragma once

#include <string_view>

namespace Orvane::Commerce {

// The full-screen shop of coins and subscriptions, opened through the regular screen stack.
class IShopScreen {
public:
    static constexpr std::string_view ScreenType = "ShopScreen";

    virtual ~IShopScreen() = default;
};

} // namespace Orvane::Commerce
