#pragma once

#include "platform/runtime/Event.h"

namespace Orvane::Commerce {

// The main screen's shop tab.
class IMainScreenShopTab {
public:
    virtual ~IMainScreenShopTab() = default;

    virtual Platform::Event<>& OnTabFocus() = 0;
};

// A main screen that has a shop tab.
class IMainScreenWithShopTab {
public:
    virtual ~IMainScreenWithShopTab() = default;

    virtual IMainScreenShopTab* ShopTab() = 0;
};

} // namespace Orvane::Commerce
