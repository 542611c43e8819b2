/*
 * Forwards keyboard queries and hide requests to a provider that Initialize makes through the
 * stored factory. Until then, or when the factory yields null, queries answer false and hiding
 * only logs an error.
 */
#include "src/ui/keyboard/KeyboardVisibilityService.h"

#include "src/core/logging/Vessik.h"
#include "src/ui/keyboard/DesktopKeyboardProvider.h"

namespace Orvane::UI {

KeyboardVisibilityService::KeyboardVisibilityService()
    : KeyboardVisibilityService([] { return std::make_unique<DesktopKeyboardProvider>(); })
{
}

KeyboardVisibilityService::KeyboardVisibilityService(ProviderFactory create) : _create(std::move(create)) { }

void KeyboardVisibilityService::Initialize()
{
    // A repeated call keeps the first provider; after a null result the factory is asked again.
    if (_provider)
        return;
    _provider = _create ? _create() : nullptr;
    if (_provider)
        _provider->Initialize();
}

void KeyboardVisibilityService::Dispose()
{
    if (_provider)
        _provider->Dispose();
}

bool KeyboardVisibilityService::TryGetIsVisible(bool& result)
{
    result = false;
    if (!_provider)
        return false;
    result = _provider->IsVisible();
    return true;
}

void KeyboardVisibilityService::HideKeyboard()
{
    if (!_provider) {
        Vessik::LogError("Unable to hide the keyboard: this platform has no keyboard provider", LogChannel);
        return;
    }
    _provider->HideKeyboard();
}

} // namespace Orvane::UI
