#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Button;
class CanvasGroup;
class Node;
class Text;
} // namespace Platform

namespace Orvane::Discovery {

class SearchInputField;

// One suggestion row: a tap searches its text.
class SearchHelperElement final : public Platform::Component {
public:
    // Template settings.
    void SetParts(Platform::Button* button, Platform::Text* text, SearchInputField* field)
    {
        _button = button;
        _text = text;
        _searchInputField = field;
    }
    // The row shows exactly when the text is not empty.
    void SetText(const std::string& text);
    const std::string& Text() const { return _value; }
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Button* _button = nullptr;
    Platform::Text* _text = nullptr;
    SearchInputField* _searchInputField = nullptr;
    std::string _value;
    Platform::Subscription _click;
};

// The typing suggestions under the search field: the fixed list's entries that contain the
// typed text, in the list's order, as many as there are rows.
class SearchHelper final : public Platform::Component {
public:
    static constexpr float DefaultFadeTime = 0.2f;

    // Template settings.
    void SetParts(std::vector<SearchHelperElement*> elements, Platform::Node* helpersContainer,
                  Platform::CanvasGroup* canvasGroup, float fadeTime = DefaultFadeTime)
    {
        _elements = std::move(elements);
        _helpersContainer = helpersContainer;
        _canvasGroup = canvasGroup;
        _fadeTime = fadeTime;
    }

    // The suggestions: six titles of the catalogue, then thirteen words.
    static const std::vector<std::string>& HelperDatabase();
    // The entries that contain `value`, both lower-cased, in the list's order.
    static std::vector<std::string> Matches(const std::vector<std::string>& database, const std::string& value);

    void Awake() override;
    void UpdateSuggestions(const std::string& value);
    void Fade(bool isActive, bool isImmediately);
    bool IsShown() const;

private:
    std::vector<SearchHelperElement*> _elements;
    Platform::Node* _helpersContainer = nullptr;
    Platform::CanvasGroup* _canvasGroup = nullptr;
    float _fadeTime = DefaultFadeTime;
    std::vector<std::string> _helperDatabase;
    Platform::Tween _fade;
};

} // namespace Orvane::Discovery
