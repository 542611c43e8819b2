#pragma once

#include <string>

#include "platform/runtime/Event.h"

namespace Orvane::Discovery {

// A service that may hide banners of the banner carousels, and says when that changes.
class ICarouselBannersVisibilitySetter {
public:
    virtual ~ICarouselBannersVisibilitySetter() = default;

    virtual Platform::Event<>& OnBannersVisibilityChanged() = 0;
    virtual bool IsBannerHidden(const std::string& bannerId) = 0;
};

} // namespace Orvane::Discovery
