/*
 * Runs the settings panel behind a button: the first click instantiates it from a template, wires
 * its events and goes on to Toggle, which later clicks reach directly while the panel exists.
 * Toggle flips _isActive and sets the fade, the node and the button colour to match. A background
 * click and a close request that is not immediate also end there, through CloseOptions. The panel
 * is created on the overlay layer, so OnDestroy destroys its node explicitly.
 */
#include "src/reader/settings/ReadPageOverlayDropdown.h"

#include "platform/di/Container.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/tween/TweenBindings.h"
#include "platform/ui/Image.h"
#include "src/reader/settings/ReadPageOverlayOptions.h"
#include "src/screens/UILayers.h"

namespace Orvane::Reader {

void ReadPageOverlayDropdown::Inject(Platform::Container& container)
{
    // Kept because the panel is created only on a click, after injection is over.
    _instantiator = &container;
    if (_uiLayers == nullptr)
        _uiLayers = container.TryResolve<UILayers>();
}

void ReadPageOverlayDropdown::SetStateColors(Platform::Color inactiveStateColor, Platform::Color activeStateColor)
{
    _inactiveStateColor = inactiveStateColor;
    _activeStateColor = activeStateColor;
}

void ReadPageOverlayDropdown::Awake()
{
    if (_button != nullptr)
        _click = _button->onClick.Subscribe([this] { OnClick(); });
}

void ReadPageOverlayDropdown::OnEnable()
{
    Recolor();
}

void ReadPageOverlayDropdown::OnClick()
{
    if (!_optionsInstance) {
        if (_uiLayers == nullptr || _optionsTemplate.empty())
            return;
        auto* options = Platform::TemplateRegistry::Shared().Instantiate<ReadPageOverlayOptions>(
            _optionsTemplate, &_uiLayers->Overlay(), true, _instantiator);
        if (options == nullptr)
            return;
        _optionsInstance = options->WeakAs<ReadPageOverlayOptions>();
        if (_optionsTargetPosition != nullptr)
            options->Init(_optionsTargetPosition->Position());
        _backgroundClick = options->OnBackgroundClick().Subscribe([this] { CloseOptions(); });
        _optionsCanvasGroup = options->CanvasGroup();
        // Starts transparent, so that the first Toggle fades the panel in from 0 instead of
        // showing it at full alpha.
        if (_optionsCanvasGroup != nullptr)
            _optionsCanvasGroup->SetAlpha(0.0f);
        _requestClose = options->OptionsCloseInvoker().OnRequestClose().Subscribe([this](bool immediately) {
            if (immediately)
                CloseOptionsImmediately();
            else
                CloseOptions();
        });
    }
    Toggle();
}

void ReadPageOverlayDropdown::Toggle()
{
    ReadPageOverlayOptions* options = _optionsInstance.Get();
    if (options == nullptr)
        return;
    // Flipped before the event, so that a handler asking IsActive gets the new state.
    _isActive = !_isActive;
    // The running fade has to stop before the next one starts, or two tweens would drive the same
    // alpha.
    _visibilityTweener.Kill();
    const bool opening = _isActive;
    _onStateChanged.Invoke(opening);
    // Opening activates the node before the fade, which would otherwise run unseen; closing leaves
    // it active until the fade is over.
    if (opening)
        options->GetNode().SetActive(true);
    else
        options->FoldAllSections();
    if (_optionsCanvasGroup != nullptr) {
        // A reversal still takes the whole duration: turned around at alpha 0.4, the panel needs
        // the full 0.3 seconds of the default setting to reach 0.
        _visibilityTweener =
            Platform::TweenBindings::FadeTo(*_optionsCanvasGroup, opening ? 1.0f : 0.0f, _transitionDuration);
        _visibilityTweener.OnComplete([this, opening] {
            // The panel is looked up again through the weak reference, as it may be gone by the
            // time the fade completes.
            if (!opening)
                if (ReadPageOverlayOptions* panel = _optionsInstance.Get())
                    panel->GetNode().SetActive(false);
        });
        _visibilityTweener.SetLink(options->GetNode());
    } else if (!opening) {
        // With no canvas group there is no fade to wait for, so closing hides the panel at once.
        options->GetNode().SetActive(false);
    }
    Recolor();
}

void ReadPageOverlayDropdown::CloseOptions()
{
    // Without the _isActive check a close request would open a panel that is already closed, since
    // Toggle only flips.
    if (_optionsInstance && _isActive)
        Toggle();
}

void ReadPageOverlayDropdown::CloseOptionsImmediately()
{
    if (ReadPageOverlayOptions* options = _optionsInstance.Get())
        options->GetNode().SetActive(false);
}

void ReadPageOverlayDropdown::Recolor()
{
    if (_button == nullptr)
        return;
    if (auto* image = _button->GetComponent<Platform::Image>())
        image->SetColor(_isActive ? _activeStateColor : _inactiveStateColor);
}

void ReadPageOverlayDropdown::OnDestroy()
{
    _visibilityTweener.Kill();
    if (ReadPageOverlayOptions* options = _optionsInstance.Get())
        options->GetNode().Destroy();
}

} // namespace Orvane::Reader
