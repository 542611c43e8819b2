/*
 * Keeps a title and shows its episode count, redrawn when a title is set and when the component is
 * enabled.
 */
#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "src/backend/records/ToonResource.h"

namespace Platform {
class Text;
}

namespace Orvane::Series {

// A title's episode count on its card.
class EpisodesCounter : public Platform::Component {
public:
    // Template settings.
    void SetCounterText(Platform::Text* text) { _counterText = text; }

    void SetToon(std::shared_ptr<const Protocol::ToonResource> toon);
    // Also fills a text assigned after the last SetToon, since assigning it does not redraw.
    void OnEnable() override { UpdateView(); }

private:
    void UpdateView();

    Platform::Text* _counterText = nullptr;
    std::shared_ptr<const Protocol::ToonResource> _toon;
};

} // namespace Orvane::Series
