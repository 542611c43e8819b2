#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/input/EventHandlers.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "src/backend/records/TagResource.h"

namespace Platform {
class Text;
}

namespace Orvane::Discovery {

// The generic tags of the filters as one flowing text of "#name" links; a tap on a link
// toggles its tag in the popup's shared selection.
class GenericTagsSelector final : public Platform::Component, public Platform::IPointerClickHandler {
public:
    static constexpr std::string_view LogChannel = "GenericTagsSelector";

    struct Markup {
        std::string selectedOpening;
        std::string selectedClosing;
        std::string deselectedOpening;
        std::string deselectedClosing;
    };
    // Template settings.
    void SetParts(Platform::Text* text, Markup markup)
    {
        _text = text;
        _markup = std::move(markup);
    }

    // The set is the popup's own and stays shared.
    void SetValues(const std::vector<std::shared_ptr<Protocol::TagResource>>& tags, std::unordered_set<int>* filters);
    void UpdateText();
    // The text the selector shows, built from the tags and the selection.
    std::string BuildText() const;
    // A tap on a link: toggles the tag its id names; an id that is no number changes nothing.
    void ToggleLink(std::string_view linkId);
    void OnPointerClick(Platform::PointerEventData& eventData) override;

    Platform::Event<>& OnFiltersUpdated() { return _onFiltersUpdated; }

private:
    Platform::Text* _text = nullptr;
    Markup _markup;
    std::vector<std::shared_ptr<Protocol::TagResource>> _tags;
    std::unordered_set<int>* _filters = nullptr;
    Platform::Event<> _onFiltersUpdated;
};

} // namespace Orvane::Discovery
