/*
 * Rebuilds the panels of an endless carousel from a list of banner ids when the ids are set, the
 * component is enabled or a visibility setter reports a change. Each rebuild starts from an empty
 * carousel and leaves out ids that are hidden, unknown or without a usable panel. Changes are
 * heard only between OnEnable and OnDisable.
 */
#include "src/discovery/home/BannersCarousel.h"

#include <algorithm>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/core/logging/Vessik.h"
#include "src/discovery/home/ICarouselBannersVisibilitySetter.h"
#include "src/ui/carousel/InfiniteCarousel.h"
#include "src/ui/carousel/InfiniteCarouselPanel.h"

namespace Orvane::Discovery {

void BannersCarousel::Inject(Platform::Container& container)
{
    Construct(&container, container.ResolveAll<ICarouselBannersVisibilitySetter>());
}

void BannersCarousel::OnEnable()
{
    CreateBanners();
    _visibilityChanged.clear();
    for (ICarouselBannersVisibilitySetter* setter : _visibilitySetters)
        _visibilityChanged.push_back(setter->OnBannersVisibilityChanged().Subscribe([this] { CreateBanners(); }));
}

void BannersCarousel::OnDisable()
{
    _visibilityChanged.clear();
}

void BannersCarousel::SetBannerIds(std::vector<std::string> banners)
{
    _bannerIds = std::move(banners);
    CreateBanners();
}

void BannersCarousel::CreateBanners()
{
    // Ids that were not set yet leave the carousel alone, whereas an empty list goes on and clears
    // it.
    if (!_bannerIds || !_parts.carousel)
        return;
    _parts.carousel->RemoveAll();
    _shownBannerIds.clear();
    for (const std::string& id : *_bannerIds) {
        if (std::any_of(_visibilitySetters.begin(), _visibilitySetters.end(),
                        [&](ICarouselBannersVisibilitySetter* setter) { return setter->IsBannerHidden(id); }))
            continue;
        const auto& entries = _parts.settings.templatesData;
        const auto entry =
            std::find_if(entries.begin(), entries.end(),
                         [&](const BannerTemplatesData::BannerTemplateData& e) { return e.bannerId == id; });
        if (entry == entries.end()) {
            Vessik::LogError("Unknown banner id: " + id, LogChannel);
            continue;
        }
        auto* panel = Platform::TemplateRegistry::Shared().Instantiate<UI::InfiniteCarouselPanel>(
            entry->templatePath, &_parts.carousel->GetNode(), true, _instantiator);
        if (!panel)
            continue;
        _parts.carousel->Add(*panel);
        // Added only together with a panel, so the index of an id matches the index of its panel.
        _shownBannerIds.push_back(id);
    }
    // Set both ways on each rebuild: no panels hide the carousel, and a later rebuild with one
    // panel shows it again.
    if (_parts.disableWhenEmpty)
        _parts.carousel->GetNode().SetActive(_parts.carousel->PanelsCount() > 0);
}

} // namespace Orvane::Discovery
