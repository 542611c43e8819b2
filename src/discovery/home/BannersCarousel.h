#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class Container;
}
namespace Orvane::UI {
class InfiniteCarousel;
}

namespace Orvane::Discovery {

class ICarouselBannersVisibilitySetter;

// Which banner view each banner id stands for (templates of the template registry).
struct BannerTemplatesData {
    struct BannerTemplateData {
        std::string bannerId;
        std::string templatePath;
    };
    std::vector<BannerTemplateData> templatesData;
};

// An endless carousel of promotional banners given by id; any visibility setter may hide one.
class BannersCarousel : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "BannersCarousel";

    struct Parts {
        UI::InfiniteCarousel* carousel = nullptr;
        BannerTemplatesData settings;
        bool disableWhenEmpty = true;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;
    void Construct(Platform::Container* instantiator, std::vector<ICarouselBannersVisibilitySetter*> setters)
    {
        _instantiator = instantiator;
        _visibilitySetters = std::move(setters);
    }
    void OnEnable() override;
    void OnDisable() override;

    void SetBannerIds(std::vector<std::string> banners);
    void CreateBanners();

    const std::optional<std::vector<std::string>>& BannerIds() const { return _bannerIds; }
    // The banner id of each panel, in carousel order.
    const std::vector<std::string>& ShownBannerIds() const { return _shownBannerIds; }

private:
    Parts _parts;
    Platform::Container* _instantiator = nullptr;
    std::vector<ICarouselBannersVisibilitySetter*> _visibilitySetters;
    std::optional<std::vector<std::string>> _bannerIds;
    std::vector<std::string> _shownBannerIds;
    std::vector<Platform::Subscription> _visibilityChanged;
};

// Gives its carousel a fixed list of banners when it first starts.
class BannersCarouselIdsSetter : public Platform::Component {
public:
    void SetParts(std::vector<std::string> bannerIds, BannersCarousel* bannersCarousel)
    {
        _bannerIds = std::move(bannerIds);
        _bannersCarousel = bannersCarousel;
    }
    void Start() override
    {
        if (_bannersCarousel)
            _bannersCarousel->SetBannerIds(_bannerIds);
    }

private:
    std::vector<std::string> _bannerIds;
    BannersCarousel* _bannersCarousel = nullptr;
};

} // namespace Orvane::Discovery
