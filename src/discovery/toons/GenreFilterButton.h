/*
 * Declares a button for one genre tag that keeps its own selected flag and reports changes by tag
 * id. SetParts has to come before Init, because Init writes the tag into the parts and subscribes
 * to their button.
 */
#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "src/backend/records/TagResource.h"

namespace Platform {
class Button;
class CanvasGroup;
class Node;
class Text;
} // namespace Platform
namespace Orvane::UI {
class LoadableImage;
}

namespace Orvane::Discovery {

// A genre of the filters: icon and name, full strength and outlined while selected.
class GenreFilterButton final : public Platform::Component {
public:
    static constexpr float DefaultSelectedAlpha = 1.0f;
    static constexpr float DefaultDeselectedAlpha = 0.5f;

    // The pointers are not owned, and each is checked before use, so a template may leave out any
    // of them.
    struct Parts {
        Platform::Button* button = nullptr;
        UI::LoadableImage* loadableImage = nullptr;
        Platform::Text* genreNameText = nullptr;
        Platform::Node* selectionOutline = nullptr;
        Platform::CanvasGroup* canvasGroup = nullptr;
        float selectedAlpha = DefaultSelectedAlpha;
        float deselectedAlpha = DefaultDeselectedAlpha;
        Platform::Color selectionColor = Platform::Color::White();
    };
    // Template settings.
    void SetParts(Parts parts) { _parts = parts; }

    // A null tag is stored but ends the setup early: nothing is drawn and the click stays
    // unconnected.
    void Init(std::shared_ptr<Protocol::TagResource> tag, bool isSelected);
    bool IsSelected() const { return _isSelected; }
    // Raises OnTagSelectionChanged on a change.
    void SetIsSelected(bool value);
    // For an owner that has already changed its own selection, as ResetAll of the popup does; it
    // redraws even if the value is the same.
    void SetSelectedWithoutEvent(bool value);
    void ToggleSelection() { SetIsSelected(!_isSelected); }
    const std::shared_ptr<Protocol::TagResource>& Tag() const { return _tag; }
    // The tag id and whether it is now selected.
    Platform::Event<int, bool>& OnTagSelectionChanged() { return _onTagSelectionChanged; }

private:
    void Draw();

    Parts _parts;
    // Taken from the tag in Init; the selected color comes from the parts instead.
    Platform::Color _deselectedColor = Platform::Color::White();
    bool _isSelected = false;
    std::shared_ptr<Protocol::TagResource> _tag;
    Platform::Event<int, bool> _onTagSelectionChanged;
    // The handler captures this button, so the subscription is kept as a member beside it.
    Platform::Subscription _click;
};

} // namespace Orvane::Discovery
