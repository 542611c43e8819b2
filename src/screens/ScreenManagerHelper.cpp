/*
 * Keeps a history of opened screens beside the manager's stack and uses it to put a reused screen
 * back above the one it was opened from. Initialize seeds the history from the current stack, then
 * activation and bring-to-top events extend it, while a screen's close event removes its entries.
 * The entries are raw pointers, so that close subscription is what keeps them from outliving their
 * screens.
 */
#include "src/screens/ScreenManagerHelper.h"

#include "src/core/logging/Vessik.h"
#include "src/screens/ScreenManagerCore.h"

#include <algorithm>
#include <array>

namespace Orvane {

bool ScreenManagerHelper::IsSingleScreenType(std::string_view type)
{
    static constexpr std::array<std::string_view, 5> singleScreenTypes = {
        "ReadPageScreen", "ComicPageScreen", "ComicPageShowsScreen", "ComicPageNovelScreen", "ComicPageAudioScreen"};
    return std::find(singleScreenTypes.begin(), singleScreenTypes.end(), type) != singleScreenTypes.end();
}

void ScreenManagerHelper::Initialize()
{
    // Screens opened before this point raised no event here, so they are taken from the stack in
    // its own order.
    for (BaseScreen* screen : _screenManager.Screens())
        Append(*screen);
    _activated = _screenManager.OnScreenActivated().Subscribe([this](BaseScreen& screen) { Append(screen); });
    _broughtToTop = _screenManager.OnScreenBroughtToTop().Subscribe([this](BaseScreen& screen) {
        // A screen of another type moves its one entry to the end. A single-screen type keeps its
        // older entries, as each records where one use was opened from.
        if (!IsSingleScreenType(screen.TypeName())) {
            auto it = std::find(_stack.begin(), _stack.end(), &screen);
            if (it != _stack.end())
                _stack.erase(it);
        }
        _stack.push_back(&screen);
    });
}

void ScreenManagerHelper::Dispose()
{
    _activated.Reset();
    _broughtToTop.Reset();
    _closeSubscriptions.clear();
}

void ScreenManagerHelper::Append(BaseScreen& screen)
{
    _stack.push_back(&screen);
    // One close subscription per screen is enough, because Forget removes every entry of it.
    if (!_closeSubscriptions.contains(&screen))
        _closeSubscriptions[&screen] = screen.OnClose().Subscribe([this, &screen] { Forget(screen); });
}

void ScreenManagerHelper::Forget(BaseScreen& screen)
{
    std::erase(_stack, &screen);
    // The subscription is being raised; it goes with the screen's event.
    _closeSubscriptions.extract(&screen).mapped().Release();
}

void ScreenManagerHelper::MoveScreenToPreviousStackPosition(BaseScreen& screen)
{
    const std::string& type = screen.TypeName();
    if (!IsSingleScreenType(type))
        return;
    auto last = std::find(_stack.rbegin(), _stack.rend(), &screen);
    // base() of a reverse iterator points one element past it, hence the step with next before
    // erasing.
    if (last != _stack.rend())
        _stack.erase(std::next(last).base());

    // Below the screen's newest remaining entry, the first entry of another type that counts: a
    // single-screen type counts only at its newest entry.
    BaseScreen* previous = nullptr;
    auto newest = std::find(_stack.rbegin(), _stack.rend(), &screen);
    if (newest != _stack.rend()) {
        for (auto it = std::next(newest); it != _stack.rend(); ++it) {
            BaseScreen* candidate = *it;
            if (candidate->TypeName() == type)
                continue;
            if (IsSingleScreenType(candidate->TypeName())) {
                const auto newestOfType = std::find_if(_stack.rbegin(), _stack.rend(), [&](BaseScreen* s) {
                    return s->TypeName() == candidate->TypeName();
                });
                // For main, reader, page, reader the search starts below page: the older reader is
                // skipped since a newer one exists, and main is chosen.
                if (newestOfType != it)
                    continue;
            }
            previous = candidate;
            break;
        }
    }
    // Also reached when the screen has no entry left; its newest entry has already been dropped by
    // then.
    if (!previous) {
        Vessik::LogError("Unable to reuse instance screen, previous screen is unexpectedly null", LogChannel);
        return;
    }
    const int position = _screenManager.IndexOf(*previous);
    if (position < 0) {
        Vessik::LogError("Unable to reuse instance screen, previous screen index is unable to find", LogChannel);
        return;
    }
    _screenManager.SetIndex(screen, position + 1);
}

void ScreenManagerHelper::InvalidateScreensWithIndices(std::string_view type,
                                                       const std::vector<int>& screenIndicesToInvalidate)
{
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < _stack.size(); ++i)
        if (_stack[i]->TypeName() == type)
            positions.push_back(i);
    // Erasing from the newest back keeps the remaining smaller positions valid. Numbers outside
    // the range match nothing, and repeated ones have no further effect.
    for (std::size_t n = positions.size(); n-- > 0;) {
        const int number = static_cast<int>(n) + 1;
        if (std::find(screenIndicesToInvalidate.begin(), screenIndicesToInvalidate.end(), number) !=
            screenIndicesToInvalidate.end())
            _stack.erase(_stack.begin() + static_cast<std::ptrdiff_t>(positions[n]));
    }
}

} // namespace Orvane
