/*
 * Turns the events of a text field into search requests and keeps the field's look in step.
 * Selecting shows the active look, deselecting the idle one, and typing feeds the suggestions. A
 * submit, a tapped suggestion or an outside call ends in RequestSearch, which cuts the text and
 * raises the input-finished event. Cancelling clears the text and raises its own event. The
 * subscriptions live from OnEnable to OnDisable.
 */
#include "src/discovery/toons/search/SearchInputField.h"

#include "platform/scene/Node.h"
#include "platform/tween/TweenBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "src/discovery/toons/search/MultiSelectInputField.h"
#include "src/discovery/toons/search/SearchHelper.h"

namespace Orvane::Discovery {

// Walks the UTF-8 text one character at a time, counting UTF-16 units while moving on by bytes.
// After 254 ASCII letters an emoji would make 254 + 2 = 256 units, over 255, so the loop stops and
// 254 bytes are returned.
std::string SearchInputField::CutQuery(const std::string& text)
{
    std::size_t units = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A character beyond the basic plane is two units: it goes whole or not at all.
        const std::size_t needed = length == 4 ? 2 : 1;
        if (units + needed > MaxQueryUnits)
            break;
        units += needed;
        // Clamped because the lead byte may promise more bytes than the text still has.
        at = std::min(at + length, text.size());
    }
    return text.substr(0, at);
}

void SearchInputField::OnEnable()
{
    ShowIdle("");
    if (MultiSelectInputField* field = _parts.inputField) {
        _select = field->OnSelect().Subscribe([this](const std::string&) { ShowActive(); });
        _deselect = field->OnDeselect().Subscribe([this](const std::string& text) { ShowIdle(text); });
        _valueChanged = field->OnValueChanged().Subscribe([this](const std::string& text) {
            // Only typing updates the suggestions, not text set by code.
            if (_parts.inputField->IsFocused() && _parts.searchHelper)
                _parts.searchHelper->UpdateSuggestions(text);
        });
        _submit = field->OnSubmit().Subscribe([this](const std::string& text) {
            RequestSearch(text);
            if (_parts.searchHelper)
                _parts.searchHelper->Fade(false, false);
        });
    }
    if (_parts.cancelButton)
        _cancelClick = _parts.cancelButton->onClick.Subscribe([this] { ClearAndReset(); });
}

void SearchInputField::OnDisable()
{
    _select.Reset();
    _deselect.Reset();
    _valueChanged.Reset();
    _submit.Reset();
    _cancelClick.Reset();
}

void SearchInputField::RequestSearch(const std::string& input)
{
    if (input.empty())
        return;
    const std::string query = CutQuery(input);
    // Listeners get the cut query, while the text in the field is left at its full length.
    _onInputFinished.Invoke(query);
    ShowIdle(query);
    FadeIcon(_parts.searchColor);
}

void SearchInputField::OverrideInputAndSearch(const std::string& suggest)
{
    if (suggest.empty())
        return;
    // Set silently: the field may still be focused after a tap on a row, and a change event would
    // then update the suggestions again.
    if (_parts.inputField)
        _parts.inputField->SetTextWithoutNotify(suggest);
    RequestSearch(suggest);
    if (_parts.inputField)
        _parts.inputField->DeactivateInputField();
    if (_parts.searchHelper)
        _parts.searchHelper->Fade(false, false);
    ShowIdle(suggest);
}

void SearchInputField::ClearAndReset()
{
    // This setter does notify, so a focused field passes the blank text to the suggestions, which
    // hides their panel.
    if (_parts.inputField)
        _parts.inputField->SetText("");
    _onSearchCanceled.Invoke();
    if (_parts.inputField) {
        _parts.inputField->DeactivateInputField();
        _parts.inputField->HideMobileKeyboardManually();
    }
    ShowIdle("");
}

void SearchInputField::ShowActive()
{
    if (_parts.cancelButton)
        _parts.cancelButton->GetNode().SetActive(true);
    if (_parts.borderImage)
        _parts.borderImage->GetNode().SetActive(true);
    FadeIcon(_parts.activeColor);
}

// The cancel button stays while there is text to clear, so a finished search can still be
// cancelled after the field loses its selection.
void SearchInputField::ShowIdle(const std::string& text)
{
    if (_parts.cancelButton)
        _parts.cancelButton->GetNode().SetActive(!text.empty());
    if (_parts.borderImage)
        _parts.borderImage->GetNode().SetActive(false);
    FadeIcon(text.empty() ? _parts.inactiveColor : _parts.searchColor);
    if (_parts.searchHelper)
        _parts.searchHelper->Fade(false, false);
}

void SearchInputField::FadeIcon(Platform::Color color)
{
    if (!_parts.searchIconImage)
        return;
    // A quick change of state can come before the last fade ends, and two tweens would then
    // compete for the same colour.
    _iconFade.Kill();
    // Real time: the fade is not slowed or stopped with the game's time.
    _iconFade = Platform::TweenBindings::ColorTo(*_parts.searchIconImage, color, _parts.fadeTime);
    _iconFade.SetUpdate(true).SetLink(GetNode());
}

} // namespace Orvane::Discovery
