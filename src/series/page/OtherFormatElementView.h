/*
 * Keeps the state of an element that can be filled, cleared and filled again. SetParts has to come
 * before Init, because Init subscribes to the button and the cover only on its first call or the
 * first after a reset. The two subscriptions then last until ResetElement or OnDestroy.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/ToonTypeSingle.h"

namespace Platform {
class AspectRatioFitter;
class Button;
} // namespace Platform
namespace Orvane::UI {
class LoadableImage;
}

namespace Orvane::Series {

class ComicPageScreensManager;
class ContentCategoryTag;

// The same story in another content type: its cover and type; a tap opens its page.
class OtherFormatElementView final : public Platform::Component {
public:
    struct Parts {
        Platform::Button* button = nullptr;
        UI::LoadableImage* cover = nullptr;
        Platform::AspectRatioFitter* coverFitter = nullptr;
        ContentCategoryTag* contentCategoryTag = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    // Both callbacks capture this, so they must be dropped before the component goes.
    void OnDestroy() override
    {
        _clicked.Reset();
        _loaded.Reset();
    }

    void Init(std::shared_ptr<Protocol::ToonResource> toonResource, std::string url,
              std::optional<Protocol::ToonTypeSingle> type);
    void ResetElement();

    bool IsInitialized() const { return _isInitialized; }
    const std::shared_ptr<Protocol::ToonResource>& ToonResource() const { return _toonResource; }
    const std::string& Url() const { return _url; }
    Platform::Button* Button() const { return _parts.button; }
    UI::LoadableImage* Cover() const { return _parts.cover; }

private:
    void OnClick();
    void ShowTag(bool shown);

    Parts _parts;
    ComicPageScreensManager* _comicPageScreensManager = nullptr;
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    // The address last given to the cover; Init compares against it to avoid loading the same
    // cover again.
    std::string _url;
    // True from Init to ResetElement; it guards against subscribing twice and keeps Awake from
    // hiding a tag already shown.
    bool _isInitialized = false;
    Platform::Subscription _clicked;
    Platform::Subscription _loaded;
};

} // namespace Orvane::Series
