/*
 * Shows one genre tag and keeps its selected state. Init fills the parts from the tag and
 * subscribes the click, which runs through ToggleSelection into SetIsSelected; that redraws first
 * and then raises the event, while SetSelectedWithoutEvent only redraws.
 */
#include "src/discovery/toons/GenreFilterButton.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "src/core/util/CommonExtensions.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::Discovery {

void GenreFilterButton::Init(std::shared_ptr<Protocol::TagResource> tag, bool isSelected)
{
    _tag = std::move(tag);
    if (!_tag)
        return;
    if (_parts.loadableImage)
        _parts.loadableImage->SetupIcon(_tag->image);
    if (_parts.genreNameText)
        _parts.genreNameText->SetText(_tag->name);
    // Has to be set before Draw, which gives this color to the name while the genre is not
    // selected.
    _deselectedColor = CommonExtensions::ParseHtmlColor(_tag->color, Platform::Color::White());
    _isSelected = isSelected;
    Draw();
    if (_parts.button)
        _click = _parts.button->onClick.Subscribe([this] { ToggleSelection(); });
}

void GenreFilterButton::SetIsSelected(bool value)
{
    // An equal value ends here, so listeners hear of real changes only.
    if (value == _isSelected)
        return;
    _isSelected = value;
    Draw();
    // Without a tag there is no id to report, so the state changes silently.
    if (_tag)
        _onTagSelectionChanged.Invoke(_tag->id, _isSelected);
}

void GenreFilterButton::SetSelectedWithoutEvent(bool value)
{
    _isSelected = value;
    Draw();
}

void GenreFilterButton::Draw()
{
    if (_parts.selectionOutline)
        _parts.selectionOutline->SetActive(_isSelected);
    if (_parts.canvasGroup)
        _parts.canvasGroup->SetAlpha(_isSelected ? _parts.selectedAlpha : _parts.deselectedAlpha);
    if (_parts.genreNameText)
        _parts.genreNameText->SetColor(_isSelected ? _parts.selectionColor : _deselectedColor);
}

} // namespace Orvane::Discovery
