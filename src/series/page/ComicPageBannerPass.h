/*
 * A banner that follows one title's access data and shows itself only while a pass can be
 * advertised. The page hands over the title through Init; after that the banner keeps itself
 * current from the access manager's updates.
 */
#pragma once

#include <memory>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/commerce/IToonsAccessManager.h"

namespace Platform {
class Button;
class Text;
} // namespace Platform
namespace Orvane::Commerce {
class IPassManager;
}
namespace Orvane::Localization {
class ILocalizationManager;
}

namespace Orvane::Series {

// Advertises the daily pass or the ad pass while the title offers one; a tap explains the pass.
class ComicPageBannerPass final : public Platform::Component {
public:
    // Not owned. Without the text the banner still appears, and without the button it takes no
    // taps.
    struct Parts {
        Platform::Button* button = nullptr;
        Platform::Text* descriptionText = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnDestroy() override;

    // -1 and null forget the title.
    void Init(int toonId, std::shared_ptr<Protocol::ToonAccessData> access);

    // Shares its name with the enum, which is why the members spell out Commerce::PassType.
    Commerce::PassType PassType() const { return _passType; }
    int ToonId() const { return _toonId; }

private:
    // Must run after each change of the access data, since the pass type, visibility and text are
    // set only here.
    void Refresh();

    Parts _parts;
    Commerce::IPassManager* _passManager = nullptr;
    Commerce::IToonsAccessManager* _toonsAccessManager = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    // -1 until Init names a title.
    int _toonId = -1;
    std::shared_ptr<Protocol::ToonAccessData> _toonAccessData;
    Commerce::PassType _passType = Commerce::PassType::None;
    // Both handlers capture the banner, so OnDestroy releases them.
    Platform::Subscription _accessUpdated;
    Platform::Subscription _clicked;
};

} // namespace Orvane::Series
