/*
 * Tracks the nearest enclosing screen and passes its focus changes on, also raising the event when
 * a move between parents changes the answer.
 */
#include "src/screens/ScreenEventsDispatcher.h"

#include "src/screens/BaseScreen.h"

namespace Orvane {

std::optional<bool> ScreenEventsDispatcher::ScreenHasFocus() const
{
    if (!_screen)
        return std::nullopt;
    return _screen->HasFocus();
}

void ScreenEventsDispatcher::OnParentChanged(const Platform::Node& node)
{
    BaseScreen* screen = node.GetComponentInParent<BaseScreen>(true);
    if (screen == _screen)
        return;
    // Compared as three states: leaving an unfocused screen goes from false to no value and is
    // reported, while moving between two unfocused screens is not.
    const std::optional<bool> old = ScreenHasFocus();
    _screenFocus.Reset();
    _screen = screen;
    if (_screen)
        _screenFocus = _screen->OnFocusChanged().Subscribe([this](bool focus) { _onFocusChanged.Invoke(focus); });
    const std::optional<bool> now = ScreenHasFocus();
    if (now != old)
        _onFocusChanged.Invoke(now);
}

void ScreenEventsDispatcher::Dispose()
{
    _screenFocus.Reset();
    _screen = nullptr;
}

} // namespace Orvane
