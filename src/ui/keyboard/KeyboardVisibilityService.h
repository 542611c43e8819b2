#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "src/ui/keyboard/IKeyboardPlatformProvider.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Orvane::UI {

// Whether the soft keyboard is on screen, and hiding it, through the platform's provider.
class KeyboardVisibilityService final : public Platform::IInitializable, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "KeyboardVisibilityService";

    using ProviderFactory = std::function<std::unique_ptr<IKeyboardPlatformProvider>()>;

    // The provider of this platform (the desktop's).
    KeyboardVisibilityService();
    // A platform whose provider the factory makes; a factory giving null means no provider.
    explicit KeyboardVisibilityService(ProviderFactory create);

    void Initialize() override;
    void Dispose() override;

    // Whether there is a provider; result is the keyboard's visibility (false without one).
    bool TryGetIsVisible(bool& result);
    void HideKeyboard();

private:
    ProviderFactory _create;
    std::unique_ptr<IKeyboardPlatformProvider> _provider;
};

} // namespace Orvane::UI
