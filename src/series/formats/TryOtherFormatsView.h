/*
 * Declares an icon that ties a button and a category tag to one title; Awake subscribes to the
 * button, OnDestroy drops that subscription, and clicks are passed on through the icon's own
 * event.
 */
#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/backend/records/ToonResource.h"

namespace Platform {
class Button;
}

namespace Orvane::Series {

class ContentCategoryTag;

// One icon of the other-formats column: the content type of one other title of the story.
class TryOtherFormatsView : public Platform::Component {
public:
    // Template settings.
    void SetParts(Platform::Button* button, ContentCategoryTag* tag)
    {
        // Awake reads the button once, so it has to be set before then.
        _button = button;
        _tag = tag;
    }

    void Awake() override;
    void OnDestroy() override { _clicked.Reset(); }

    void SetToonResource(std::shared_ptr<Protocol::ToonResource> toon);
    const std::shared_ptr<Protocol::ToonResource>& ToonResource() const { return _toonResource; }
    Platform::Event<const std::shared_ptr<Protocol::ToonResource>&>& OnClick() { return _onClick; }

private:
    Platform::Button* _button = nullptr;
    ContentCategoryTag* _tag = nullptr;
    // Null until the first SetToonResource, and kept while the icon is hidden, so a title here
    // doesn't mean the icon is visible.
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    Platform::Event<const std::shared_ptr<Protocol::ToonResource>&> _onClick;
    Platform::Subscription _clicked;
};

} // namespace Orvane::Series
