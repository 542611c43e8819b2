/*
 * Declares a page component that works through widgets handed to it by SetParts and holds the
 * title's record by shared pointer. The folded or revealed state and the default description size
 * are kept beside them and can be read from outside. The read-more subscription is a member, so it
 * lives no longer than the view.
 */
#pragma once

#include <memory>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"
#include "src/backend/records/ToonResource.h"

namespace Platform {
class RectTransform;
class Text;
} // namespace Platform

namespace Orvane::Series {

class ComicPageTagsView;
class ReadMoreButton;

// The author line, the folded description with its read-more toggle, and the genre and tag chips.
class ComicPageDescriptionView final : public Platform::Component {
public:
    static constexpr float DefaultDescriptionRevealingDuration = 0.1f;

    struct Parts {
        Platform::Text* authorNameText = nullptr;
        Platform::Text* descriptionText = nullptr;
        // Clips the description to its folded height.
        Platform::RectTransform* descriptionMask = nullptr;
        float descriptionRevealingDuration = DefaultDescriptionRevealingDuration;
        ReadMoreButton* readMoreButton = nullptr;
        ComicPageTagsView* tagsView = nullptr;
    };
    // Replaces the whole set: a field the caller leaves out goes back to its default, null or 0.1,
    // instead of keeping an earlier value. The widgets are not owned.
    void SetParts(const Parts& parts) { _parts = parts; }

    void OnEnable() override;
    void OnDisable() override;

    void Init(const std::shared_ptr<Protocol::ToonResource>& toonResource);
    // Null shows the stored title.
    void Refresh(const std::shared_ptr<Protocol::ToonResource>& toonResource);
    void Dispose();

    bool IsDescriptionRevealed() const { return _isDescriptionRevealed; }
    Platform::Vector2 DefaultDescriptionSize() const { return _defaultDescriptionSize; }

private:
    void OnReadMoreClick();
    float RevealedHeight() const;
    void SetTextHeight(float height);
    void MaskTo(Platform::Vector2 size);

    Parts _parts;
    bool _isInitialized = false;
    // Shared ownership keeps the record alive for as long as the view holds it.
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    bool _isDescriptionRevealed = false;
    Platform::Vector2 _defaultDescriptionSize;
    Platform::Subscription _readMoreClicked;
};

} // namespace Orvane::Series
