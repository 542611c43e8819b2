#pragma once

#include <string>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Button;
class Image;
} // namespace Platform

namespace Orvane::Discovery {

class MultiSelectInputField;
class SearchHelper;

// The search field: nothing is searched while typing; a submit, a suggestion or a trending
// query searches. Its icon tells typing, idle and idle-with-a-query apart.
class SearchInputField final : public Platform::Component {
public:
    static constexpr float DefaultFadeTime = 0.1f;
    // The longest query sent, in UTF-16 units as the phone counts them.
    static constexpr std::size_t MaxQueryUnits = 255;

    struct Parts {
        MultiSelectInputField* inputField = nullptr;
        Platform::Button* cancelButton = nullptr;
        Platform::Image* borderImage = nullptr;
        Platform::Image* searchIconImage = nullptr;
        Platform::Color activeColor = Platform::Color::Black();
        Platform::Color inactiveColor = Platform::Color::Black();
        Platform::Color searchColor = Platform::Color::Black();
        float fadeTime = DefaultFadeTime;
        SearchHelper* searchHelper = nullptr;
    };
    // Template settings.
    void SetParts(Parts parts) { _parts = parts; }

    // At most `MaxQueryUnits` UTF-16 units of the text, never half of a surrogate pair.
    static std::string CutQuery(const std::string& text);

    void OnEnable() override;
    void OnDisable() override;

    void OverrideInputAndSearch(const std::string& suggest);
    void RequestSearch(const std::string& input);
    void ClearAndReset();

    MultiSelectInputField* InputField() const { return _parts.inputField; }
    Platform::Event<const std::string&>& OnInputFinished() { return _onInputFinished; }
    Platform::Event<>& OnSearchCanceled() { return _onSearchCanceled; }

private:
    void ShowActive();
    void ShowIdle(const std::string& text);
    void FadeIcon(Platform::Color color);

    Parts _parts;
    Platform::Tween _iconFade;
    Platform::Event<const std::string&> _onInputFinished;
    Platform::Event<> _onSearchCanceled;
    Platform::Subscription _select;
    Platform::Subscription _deselect;
    Platform::Subscription _valueChanged;
    Platform::Subscription _submit;
    Platform::Subscription _cancelClick;
};

} // namespace Orvane::Discovery
