#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Subscription.h"
#include "src/screens/IScreenManager.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

class ScreenManagerCore;

// The history of opened screens, so that a reused screen returns to where it was opened from.
class ScreenManagerHelper : public Platform::IInitializable, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "ScreenManagerHelper";

    explicit ScreenManagerHelper(ScreenManagerCore& screenManager) : _screenManager(screenManager) { }

    void Initialize() override;
    void Dispose() override;

    // For a reused screen that closes one of its uses: back directly above the screen it was
    // opened from.
    void MoveScreenToPreviousStackPosition(BaseScreen& screen);
    // Numbering the history entries of exactly that type from 1 (oldest first), removes those listed.
    void InvalidateScreensWithIndices(std::string_view type, const std::vector<int>& screenIndicesToInvalidate);
    template <class T>
    void InvalidateScreensWithIndices(const std::vector<int>& screenIndicesToInvalidate)
    {
        InvalidateScreensWithIndices(ScreenTypeOf<T>(), screenIndicesToInvalidate);
    }

    // Oldest first.
    const std::vector<BaseScreen*>& History() const { return _stack; }

    // Types whose one live instance is reused and may appear several times in the history.
    static bool IsSingleScreenType(std::string_view type);

private:
    void Append(BaseScreen& screen);
    void Forget(BaseScreen& screen);

    ScreenManagerCore& _screenManager;
    std::vector<BaseScreen*> _stack;
    std::map<BaseScreen*, Platform::Subscription> _closeSubscriptions;
    Platform::Subscription _activated;
    Platform::Subscription _broughtToTop;
};

} // namespace Orvane
