#pragma once

#include <vector>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class TemplateRegistry;
}
namespace Orvane::Analytics {
class IShareButton;
class ISharingManager;
} // namespace Orvane::Analytics
namespace Orvane::Series {
class ILikesFavoritesToggle;
}

namespace Orvane::Reader {

class IReadPageRequestController;
class ToonResourceWrapper;

// Like, favourite and share below the episodes: the toggles follow the current episode's title,
// the share button the current episode while sharing is enabled.
class ReadPageUserActionsPanel : public Platform::Component {
public:
    // The panel on a row: the like and favourite toggles side by side, from their stored
    // templates when the registry has them.
    static ReadPageUserActionsPanel& Build(Platform::Node& root, Platform::TemplateRegistry& templates);

    // Template settings.
    void SetParts(std::vector<Series::ILikesFavoritesToggle*> toggles, Analytics::IShareButton* shareButton)
    {
        _toggles = std::move(toggles);
        _shareButton = shareButton;
    }

    void Inject(Platform::Container& container) override;
    void Construct(const Analytics::ISharingManager* sharingManager, ToonResourceWrapper& toonResourceWrapper,
                   const IReadPageRequestController& requestController)
    {
        _sharingManager = sharingManager;
        _toonResourceWrapper = &toonResourceWrapper;
        _requestController = &requestController;
    }
    void Start() override;
    void OnDestroy() override;

private:
    void SetupToggles();
    void SetupShareButton();

    std::vector<Series::ILikesFavoritesToggle*> _toggles;
    Analytics::IShareButton* _shareButton = nullptr;
    const Analytics::ISharingManager* _sharingManager = nullptr;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    const IReadPageRequestController* _requestController = nullptr;
    Platform::Subscription _toonResourceUpdated;
    Platform::Subscription _currentEpisodeChanged;
};

} // namespace Orvane::Reader
