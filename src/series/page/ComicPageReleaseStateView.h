/*
 * Declares the view that shows whether a title is fully released. Its widgets come in through
 * SetParts and its localization through Inject, and the two flags at the end decide when the icon
 * has to be set.
 */
#pragma once

#include <memory>

#include "platform/scene/Component.h"

namespace Platform {
class Image;
class Sprite;
class Text;
} // namespace Platform
namespace Orvane::Localization {
class ILocalizationManager;
}

namespace Orvane::Series {

// Whether a title is completed or still ongoing, as an icon and a text.
class ComicPageReleaseStateView final : public Platform::Component {
public:
    struct Parts {
        Platform::Image* stateImage = nullptr;
        Platform::Text* stateText = nullptr;
        std::shared_ptr<Platform::Sprite> ongoingIcon;
        std::shared_ptr<Platform::Sprite> completedIcon;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;

    void SetReleaseState(bool isCompleted);
    void ResetView();

    // ResetView leaves this value alone, so after a reset it still reports the previous state.
    bool IsCompleted() const { return _isCompleted; }

private:
    Parts _parts;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    // Without this flag a first SetReleaseState(false) would equal the default of _isCompleted and
    // leave the icon unset.
    bool _isInitialized = false;
    bool _isCompleted = false;
};

} // namespace Orvane::Series
