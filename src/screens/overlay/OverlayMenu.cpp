/*
 * Shows and hides one reusable menu in the overlay layer. Show places it, registers it for the
 * back key and fades it in; Hide turns input off, fades it out and finally deactivates the node,
 * ready for the next Show. The _isHiding flag and the single fade tween tie the two together, so a
 * Show can interrupt a Hide and a repeated Hide is not announced twice.
 */
#include "src/screens/overlay/OverlayMenu.h"

#include "platform/di/Container.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenBindings.h"
#include "src/screens/BackButtonHandler.h"
#include "src/screens/UILayers.h"

namespace Orvane {

void OverlayMenu::Inject(Platform::Container& container)
{
    if (_uiLayers == nullptr)
        _uiLayers = container.TryResolve<UILayers>();
    if (_backButtonHandler == nullptr)
        _backButtonHandler = container.TryResolve<BackButtonHandler>();
}

void OverlayMenu::Show(const Platform::RectTransform& target)
{
    // A show during a fade-out takes over from it.
    _fade.Kill();
    // Reset here because the interrupted fade-out's finish, which normally clears the flag, would
    // also deactivate the node.
    _isHiding = false;
    Platform::Node& node = GetNode();
    if (_uiLayers != nullptr)
        node.SetParent(&_uiLayers->Overlay(), true);
    node.SetAsLastSibling();
    Platform::RectTransform& rect = Transform();
    // Anchors from 0 to 1 with zero offsets stretch the root over its whole parent, so the
    // background can catch taps around the menu; only the container moves to the target.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    // Placed after the reparenting and stretching, which could shift it again.
    if (_container != nullptr)
        _container->SetPosition(target.Position());
    node.SetActive(true);
    if (_backButtonHandler != nullptr)
        _backButtonHandler->AddOverlay(*this);
    SetInput(true);
    if (_canvasGroup != nullptr) {
        _canvasGroup->SetAlpha(0.0f);
        _fade = Platform::TweenBindings::FadeTo(*_canvasGroup, 1.0f, _animationTime);
        _fade.SetLink(node);
    }
}

void OverlayMenu::Hide(bool instantly)
{
    if (_isHiding) {
        // Jumps the running fade to its end. OnHide was raised when that hide began and is not
        // raised again.
        if (instantly)
            _fade.Complete();
        return;
    }
    _isHiding = true;
    // Turned off before the fade, so taps on the vanishing menu have no effect.
    SetInput(false);
    _fade.Kill();
    // Deactivating waits for the end of the fade, since an inactive node would not show it.
    auto finish = [this] {
        GetNode().SetActive(false);
        _isHiding = false;
    };
    if (_canvasGroup != nullptr) {
        _fade = Platform::TweenBindings::FadeTo(*_canvasGroup, 0.0f, _animationTime);
        _fade.OnComplete(finish);
        _fade.SetLink(GetNode());
    } else {
        finish();
    }
    if (_backButtonHandler != nullptr)
        _backButtonHandler->RemoveOverlay(*this);
    // With a canvas group this comes while the menu is still fading; without one the node is
    // already inactive.
    OnHide.Invoke();
}

void OverlayMenu::SetInput(bool on)
{
    if (_canvasGroup == nullptr)
        return;
    _canvasGroup->SetInteractable(on);
    _canvasGroup->SetBlocksRaycasts(on);
}

void OverlayMenu::OnDestroy()
{
    // A menu destroyed while shown never went through Hide, so it is taken off the handler here.
    if (_backButtonHandler != nullptr)
        _backButtonHandler->RemoveOverlay(*this);
}

} // namespace Orvane
