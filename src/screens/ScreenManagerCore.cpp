/*
 * Keeps the open screens in _screens, bottom first and top last. Creation looks up a path, builds
 * the screen and either activates it or parks it with the delayed screens manager, which hands it
 * back later through an event. A change edits _screens, then runs UpdateStackVisibility, then
 * raises the stack event, so listeners see a settled stack; CloseScreen can leave the last two
 * steps to its caller. Screens may call back into the manager during these steps, so the order
 * inside the methods matters.
 */
#include "src/screens/ScreenManagerCore.h"

#include "src/core/logging/Vessik.h"
#include "src/screens/IMainScreen.h"
#include "src/screens/PopupScreen.h"
#include "src/screens/ScreenFactory.h"
#include "src/screens/ScreenShowRulesRegistry.h"
#include "src/screens/ScreensRegistryManagerBase.h"

#include <algorithm>
#include <sstream>

namespace Orvane {

namespace {

std::string Describe(const BaseScreen& screen)
{
    // A node named "shop" with type name "ShopScreen" gives "shop (ShopScreen)"; equal names are
    // printed once.
    std::string text = screen.GetNode().Name();
    if (!screen.TypeName().empty() && screen.TypeName() != text)
        text += " (" + screen.TypeName() + ")";
    return text;
}

} // namespace

ScreenManagerCore::ScreenManagerCore(ScreenFactoryBase& screenFactory,
                                     ScreensRegistryManagerBase& screensRegistryManager,
                                     ScreenShowRulesRegistry& screenShowRulesRegistry)
    : _screenFactory(screenFactory), _screensRegistryManager(screensRegistryManager),
      _screenShowRulesRegistry(screenShowRulesRegistry), _delayedScreensManager(*this)
{
    // A delayed screen enters the stack by the same path as one that is opened at once.
    _delayedActivation =
        _delayedScreensManager.OnActivateScreen().Subscribe([this](BaseScreen& screen) { ActivateScreen(screen); });
}

ScreenManagerCore::~ScreenManagerCore() = default;

bool ScreenManagerCore::IsScreenPopup(const BaseScreen& screen)
{
    return dynamic_cast<const PopupScreen*>(&screen) != nullptr;
}

bool ScreenManagerCore::HasScreen(const BaseScreen& screen) const
{
    return IndexOf(screen) >= 0;
}

bool ScreenManagerCore::IsTopScreenPopup() const
{
    return !_screens.empty() && IsScreenPopup(*_screens.back());
}

bool ScreenManagerCore::HasActivePopups() const
{
    // A popup that sleeps doesn't count, even if it is still visible.
    return std::any_of(_screens.begin(), _screens.end(),
                       [](const BaseScreen* s) { return IsScreenPopup(*s) && !s->IsSleeping(); });
}

BaseScreen* ScreenManagerCore::CreateScreen(std::string_view screenType)
{
    const ScreenInfo* info = _screensRegistryManager.GetScreenInfo(screenType);
    if (!info)
        return nullptr;
    return CreateScreen(info->path, info->id, screenType);
}

BaseScreen* ScreenManagerCore::CreateScreenById(const std::string& screenId)
{
    const std::string* path = _screensRegistryManager.GetPathById(screenId);
    if (!path) {
        Vessik::LogError("Unable to create a screen, no path for id " + screenId, LogChannel);
        return nullptr;
    }
    return CreateScreen(*path, screenId, {});
}

BaseScreen* ScreenManagerCore::CreateScreen(const std::string& path, const std::string& id, std::string_view type)
{
    BaseScreen* screen = _screenFactory.Create(path, Layer());
    if (!screen)
        return nullptr;
    // CloseScreensExceptMain later uses this name as the key to find a custom manager.
    screen->SetTypeName(std::string(type));
    if (!screen->GetNode().ActiveInHierarchy())
        Vessik::LogError("Screen with path " + path + " is inactive during creation", LogChannel);
    screen->Init(id, *this);
    if (CanOpenScreen(id)) {
        ActivateScreen(*screen);
    } else {
        // The caller still gets a non-null screen, but it is hidden, asleep and absent from
        // _screens until it is activated. IsScreenDelayed tells the two outcomes apart.
        _delayedScreensManager.Add(*screen);
        screen->Sleep(false);
    }
    return screen;
}

bool ScreenManagerCore::CanOpenScreen(const std::string& screenId) const
{
    if (_screens.empty())
        return true;
    // Only the top screen is consulted; those further down have no say.
    const BaseScreen& top = *_screens.back();
    return _screenShowRulesRegistry.CanShowOnTopOf(screenId, top.Id(), IsScreenPopup(top));
}

bool ScreenManagerCore::IsScreenDelayed(const BaseScreen& screen) const
{
    return _delayedScreensManager.IsScreenDelayed(screen);
}

void ScreenManagerCore::ActivateScreen(BaseScreen& screen)
{
    screen.GetNode().SetAsLastSibling();
    // A screen coming from the delayed queue was put to sleep by CreateScreen.
    if (screen.IsSleeping())
        screen.WakeUp();
    // Both flags must be read before RegisterScreen pushes the screen, as they describe the stack
    // beneath it. The first screen on an empty stack shows instantly. A popup over a plain screen
    // gets the full animation time, a popup over another popup does not.
    const bool showInstantly = _screens.empty();
    const bool fullAnimationTime = !screen.IsFullscreenOpaqueWhenFadedIn() && !IsTopScreenPopup();
    screen.Activate(showInstantly, fullAnimationTime);
    RegisterScreen(screen);
    UpdateStackVisibility();
    _onScreensStackChanged.Invoke();
    _onScreenActivated.Invoke(screen);
}

void ScreenManagerCore::RegisterScreen(BaseScreen& screen)
{
    // The old top loses focus while it is still the last entry; after the push GetTopScreen would
    // return the new screen.
    if (BaseScreen* top = GetTopScreen())
        top->OnScreenFocusLeave();
    if (HasScreen(screen))
        Vessik::LogError("Trying to register a screen, but it's already registered: " + Describe(screen), LogChannel);
    else
        _screens.push_back(&screen);
    SetMultitouchEnabled(screen.IsMultiTouch());
}

void ScreenManagerCore::UpdateStackVisibility()
{
    if (_screens.empty())
        return;
    // Numbers this walk. If a screen called below changes the stack, a nested walk raises the
    // index, say from 5 to 6; the outer walk then sees that 5 is outdated and stops, instead of
    // applying decisions made from its old copy.
    const std::uint64_t walk = ++_screenStackUpdateIndex;
    // A call into a screen may change the list; the walk goes over the list as it started.
    const std::vector<BaseScreen*> screens = _screens;
    bool awake = true;
    bool opaqueAbove = false;
    bool abovePopup = false;
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        BaseScreen& screen = **it;
        const bool isPopup = IsScreenPopup(screen);
        // Take shop, popup A and popup B from bottom to top, with B not keeping the screen below
        // interactable. B stays awake. A has a popup directly above, so it sleeps hidden. The shop
        // is no popup and nothing opaque covers it, so it sleeps but stays visible behind B.
        const bool stayVisible = !(opaqueAbove || (abovePopup && isPopup));
        if (awake && screen.IsSleeping()) {
            screen.WakeUp();
            if (walk != _screenStackUpdateIndex)
                return;
            screen.OnScreenFocusEnter();
            if (walk != _screenStackUpdateIndex)
                return;
        } else if (!awake && (!screen.IsSleeping() || screen.IsVisible() != stayVisible)) {
            // Falls asleep, or stays asleep but shows or hides as the screens above now need.
            screen.Sleep(stayVisible);
            if (walk != _screenStackUpdateIndex)
                return;
        }
        // The first two flags latch: once a screen blocks interaction or is opaque, that holds for
        // everything below it. abovePopup describes only the direct neighbour, so two popups with
        // a non-opaque plain screen between them can both stay visible.
        awake = awake && screen.KeepScreenBelowInteractable();
        opaqueAbove = opaqueAbove || screen.IsFullscreenOpaqueWhenFadedIn();
        abovePopup = isPopup;
    }
}

void ScreenManagerCore::CloseScreen(BaseScreen& screen, bool closeInstantly, bool updateAfterClosedScreen)
{
    const auto count = std::count(_screens.begin(), _screens.end(), &screen);
    // Covers repeated closing and delayed screens, which aren't in the list.
    if (count == 0)
        return;
    screen.OnScreenFocusLeave();
    if (count > 1) {
        std::string list;
        for (const BaseScreen* s : _screens)
            list += (list.empty() ? "" : ", ") + Describe(*s);
        Vessik::LogError("Screen is added to _screens more that once before removal: " + Describe(screen) +
                             "\n_screens: " + list,
                         LogChannel);
    }
    // Removes every entry of the screen before telling it that it is closed, so a nested
    // CloseScreen for the same screen finds nothing and returns.
    std::erase(_screens, &screen);
    _previousScreenAnalyticsId = screen.AnalyticsScreenId();
    screen.ClosedByScreenManager(closeInstantly);
    // With false, visibility, the stack event, multi-touch and delayed screens are left as they
    // are, and the caller has to see to them.
    if (updateAfterClosedScreen)
        UpdateAfterClosedScreen();
}

void ScreenManagerCore::RemoveTop(BaseScreen& top)
{
    top.OnScreenFocusLeave();
    std::erase(_screens, &top);
    top.ClosedByScreenManager(false);
}

void ScreenManagerCore::UpdateAfterClosedScreen()
{
    UpdateStackVisibility();
    _onScreensStackChanged.Invoke();
    const BaseScreen* top = GetTopScreen();
    SetMultitouchEnabled(top && top->IsMultiTouch());
    // Comes last because a delayed screen may be pushed here, and it has to meet the stack as it
    // is after the closing.
    _delayedScreensManager.ShowDelayedScreenIfNeeded();
}

void ScreenManagerCore::CloseTopPopups()
{
    // The update runs once after the loop, so a popup in the middle isn't woken just before it is
    // closed too.
    while (!_screens.empty() && IsScreenPopup(*_screens.back()))
        RemoveTop(*_screens.back());
    UpdateAfterClosedScreen();
}

void ScreenManagerCore::CloseScreensExceptMain()
{
    // The bottom screen is kept whatever its type. The loop also stops at the first main screen
    // from the top, leaving anything beneath it alone.
    while (_screens.size() > 1) {
        BaseScreen& top = *_screens.back();
        if (dynamic_cast<IMainScreen*>(&top))
            break;
        auto custom = _customScreenManagers.find(top.TypeName());
        if (custom == _customScreenManagers.end()) {
            RemoveTop(top);
            continue;
        }
        // The custom manager may close several screens or none, so the stack is read afresh
        // afterwards.
        custom->second->CloseExternally();
        // A custom manager that left its screen on top would keep this loop going for ever.
        if (!_screens.empty() && _screens.back() == &top) {
            Vessik::LogError("Custom screen manager of " + top.TypeName() + " left its screen on top, closing it",
                             LogChannel);
            RemoveTop(top);
        }
    }
    UpdateAfterClosedScreen();
}

bool ScreenManagerCore::CanCloseScreensExceptMainByDeepLink() const
{
    // Main screens pass without being asked, as CloseScreensExceptMain doesn't close them. An
    // empty stack gives true.
    return std::all_of(_screens.begin(), _screens.end(), [](const BaseScreen* s) {
        return dynamic_cast<const IMainScreen*>(s) != nullptr || s->CanBeClosedByDeepLink();
    });
}

void ScreenManagerCore::FullscreenOpaqueChanged()
{
    UpdateStackVisibility();
    _onScreensStackChanged.Invoke();
}

void ScreenManagerCore::RegisterCustomScreenManager(std::string_view screenType,
                                                    ICustomScreenManager& customScreenManager)
{
    // try_emplace leaves an existing entry untouched, hence the explicit replacement below. The
    // map holds plain pointers and doesn't own the managers, so a manager must live as long as its
    // entry is used.
    auto [it, added] = _customScreenManagers.try_emplace(std::string(screenType), &customScreenManager);
    if (!added) {
        Vessik::LogError("Custom screen manager of " + std::string(screenType) + " registered again, replacing it",
                         LogChannel);
        it->second = &customScreenManager;
    }
}

BaseScreen* ScreenManagerCore::GetScreenByIndexFromTop(int index) const
{
    if (index < 0 || index >= static_cast<int>(_screens.size()))
        return nullptr;
    // With three screens, index 0 gives position 2, the top, and index 2 gives position 0.
    return _screens[_screens.size() - 1 - static_cast<std::size_t>(index)];
}

int ScreenManagerCore::IndexOf(const BaseScreen& screen) const
{
    auto it = std::find(_screens.begin(), _screens.end(), &screen);
    return it == _screens.end() ? -1 : static_cast<int>(it - _screens.begin());
}

void ScreenManagerCore::BringScreenToTop(BaseScreen& screen)
{
    if (!HasScreen(screen))
        return;
    // HasScreen has just shown that the stack isn't empty, so the top can't be null.
    GetTopScreen()->OnScreenFocusLeave();
    std::erase(_screens, &screen);
    _screens.push_back(&screen);
    screen.GetNode().SetAsLastSibling();
    UpdateStackVisibility();
    _onScreensStackChanged.Invoke();
    _onScreenBroughtToTop.Invoke(screen);
}

void ScreenManagerCore::SetIndex(BaseScreen& screen, int index)
{
    const int current = IndexOf(screen);
    if (current < 0 || current == index)
        return;
    if (index < 0 || index >= static_cast<int>(_screens.size())) {
        Vessik::LogError("Failure during SetIndex call, index is out of range", LogChannel);
        return;
    }
    if (GetTopScreen() == &screen)
        screen.OnScreenFocusLeave();
    // The index is the final position, counted after the removal. Moving A to 2 in A, B, C first
    // leaves B, C and then gives B, C, A; the range check above keeps the insertion point valid in
    // the shortened list.
    _screens.erase(_screens.begin() + current);
    _screens.insert(_screens.begin() + index, &screen);
    screen.GetNode().SetSiblingIndex(index);
    UpdateStackVisibility();
    _onScreensStackChanged.Invoke();
}

void ScreenManagerCore::SetMultitouchEnabled(bool enabled)
{
    if (_multitouchEnabled != enabled)
        _multitouchEnabled = enabled;
}

} // namespace Orvane
