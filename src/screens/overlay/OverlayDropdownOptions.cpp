/*
 * Builds the rows of an open drop-down list, fades it in, and closes it once with a single report
 * of the chosen index. A row click goes through Select, which stores the index and then closes;
 * the back key and a background tap go straight to Close. Close reports first, then fades out and
 * destroys the node.
 */
#include "src/screens/overlay/OverlayDropdownOptions.h"

#include "platform/di/Container.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/tween/TweenBindings.h"
#include "src/screens/BackButtonHandler.h"
#include "src/screens/overlay/OverlayDropdownOptionsButton.h"

namespace Orvane {

void OverlayDropdownOptions::Inject(Platform::Container& container)
{
    _instantiator = &container;
    if (_backButtonHandler == nullptr)
        _backButtonHandler = container.TryResolve<BackButtonHandler>();
}

void OverlayDropdownOptions::Init(const std::vector<OverlayDropdown::Option>& options, int selectedOptionIndex,
                                  Platform::Vector3 worldPosition,
                                  std::function<void(int)> onSelectionCompletedCallback)
{
    // Closing without a choice reports this field, so it starts as the old selection.
    _selectedIndex = selectedOptionIndex;
    if (_optionsContainer != nullptr)
        _optionsContainer->SetPosition(worldPosition);
    _onSelectionCompletedCallback = std::move(onSelectionCompletedCallback);
    // Without a container the rows go directly under the list's own node.
    Platform::Node* parent = _optionsContainer != nullptr ? &_optionsContainer->GetNode() : &GetNode();
    _buttons.reserve(options.size());
    _buttonClicks.reserve(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) {
        auto* button = Platform::TemplateRegistry::Shared().Instantiate<OverlayDropdownOptionsButton>(
            _buttonTemplate, parent, true, _instantiator);
        if (button == nullptr)
            continue;
        // Captured by value, so each row's click reports the position of the option it was built
        // from.
        const int index = static_cast<int>(i);
        button->Init(options[i], index == selectedOptionIndex);
        _buttonClicks.push_back(button->OnClick().Subscribe([this, index] { Select(index); }));
        _buttons.push_back(button);
    }
    if (_canvasGroup != nullptr) {
        _canvasGroup->SetAlpha(0.0f);
        _fade = Platform::TweenBindings::FadeTo(*_canvasGroup, 1.0f, _animationTime);
        _fade.SetLink(GetNode());
    }
    if (_backButtonHandler != nullptr)
        _backButtonHandler->AddOverlay(*this);
}

void OverlayDropdownOptions::Select(int index)
{
    // The rows are still there during the fade-out; a tap on one must not change a choice already
    // reported.
    if (_closed)
        return;
    _selectedIndex = index;
    for (std::size_t i = 0; i < _buttons.size(); ++i)
        _buttons[i]->SetSelected(static_cast<int>(i) == index, true);
    // Must come after the index is stored, since Close reports whatever _selectedIndex holds.
    Close();
}

void OverlayDropdownOptions::Close()
{
    if (_closed)
        return;
    // Set before the callback runs, so a callback that leads back into Close or Select finds the
    // list closed already.
    _closed = true;
    // Called before the fade: with the default time the dropdown shows the new choice about 0.3
    // seconds before the list is gone.
    if (_onSelectionCompletedCallback)
        _onSelectionCompletedCallback(_selectedIndex);
    // A list closed early may still be fading in; two fades would pull the alpha in opposite
    // directions.
    _fade.Kill();
    if (_canvasGroup != nullptr) {
        _fade = Platform::TweenBindings::FadeTo(*_canvasGroup, 0.0f, _animationTime);
        _fade.OnComplete([this] { GetNode().Destroy(); });
        _fade.SetLink(GetNode());
    } else {
        // With no canvas group there is nothing to fade, so the node is destroyed right away.
        GetNode().Destroy();
    }
    if (_backButtonHandler != nullptr)
        _backButtonHandler->RemoveOverlay(*this);
}

void OverlayDropdownOptions::OnDestroy()
{
    // Covers a list destroyed without Close, which would otherwise leave the back button handler
    // with a dangling overlay.
    if (_backButtonHandler != nullptr)
        _backButtonHandler->RemoveOverlay(*this);
}

} // namespace Orvane
