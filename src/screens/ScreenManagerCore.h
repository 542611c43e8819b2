#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/screens/DelayedScreensManager.h"
#include "src/screens/IScreenManager.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

class ScreenFactoryBase;
class ScreensRegistryManagerBase;
class ScreenShowRulesRegistry;

// The screen stack over one layer: creates screens from their templates, pushes them, keeps
// the right ones awake, visible and focused, and closes them. After every change one walk from
// the top down decides which screens are awake, asleep but visible, or asleep and hidden.
class ScreenManagerCore : public IScreenManager {
public:
    static constexpr std::string_view LogChannel = "Screen manager";

    ScreenManagerCore(ScreenFactoryBase& screenFactory, ScreensRegistryManagerBase& screensRegistryManager,
                      ScreenShowRulesRegistry& screenShowRulesRegistry);
    ~ScreenManagerCore() override;

    Platform::Event<>& OnScreensStackChanged() override { return _onScreensStackChanged; }
    const std::vector<BaseScreen*>& Screens() const override { return _screens; }
    bool HasScreen(const BaseScreen& screen) const override;
    using IScreenManager::HasScreen;
    BaseScreen* GetTopScreen() const override { return _screens.empty() ? nullptr : _screens.back(); }
    bool IsTopScreenPopup() const override;
    bool HasActivePopups() const override;

    BaseScreen* CreateScreen(std::string_view screenType) override;
    using IScreenManager::CreateScreen;
    // Creation by registry id; null, as no row of the app's registries has an id.
    BaseScreen* CreateScreenById(const std::string& screenId);
    bool CanOpenScreen(const std::string& screenId) const override;
    bool IsScreenDelayed(const BaseScreen& screen) const override;

    void CloseScreen(BaseScreen& screen, bool closeInstantly, bool updateAfterClosedScreen) override;
    void CloseScreensExceptMain() override;
    void CloseTopPopups() override;
    void FullscreenOpaqueChanged() override;
    void RegisterCustomScreenManager(std::string_view screenType, ICustomScreenManager& customScreenManager) override;
    using IScreenManager::RegisterCustomScreenManager;

    Platform::Event<BaseScreen&>& OnScreenActivated() { return _onScreenActivated; }
    Platform::Event<BaseScreen&>& OnScreenBroughtToTop() { return _onScreenBroughtToTop; }
    // The analytics id of the screen closed last through CloseScreen.
    const std::string& PreviousScreenAnalyticsId() const { return _previousScreenAnalyticsId; }

    // 0 is the top; null outside the stack.
    BaseScreen* GetScreenByIndexFromTop(int index) const;
    bool CanCloseScreensExceptMainByDeepLink() const;
    void BringScreenToTop(BaseScreen& screen);
    // -1 when the screen is not stacked.
    int IndexOf(const BaseScreen& screen) const;
    void SetIndex(BaseScreen& screen, int index);

    // Whether multi-touch input is on (the top screen's wish); stays off in this app.
    bool IsMultitouchEnabled() const { return _multitouchEnabled; }

    static bool IsScreenPopup(const BaseScreen& screen);

private:
    BaseScreen* CreateScreen(const std::string& path, const std::string& id, std::string_view type);
    void ActivateScreen(BaseScreen& screen);
    void RegisterScreen(BaseScreen& screen);
    void RemoveTop(BaseScreen& top);
    void UpdateAfterClosedScreen();
    void SetMultitouchEnabled(bool enabled);
    void UpdateStackVisibility();

    ScreenFactoryBase& _screenFactory;
    ScreensRegistryManagerBase& _screensRegistryManager;
    ScreenShowRulesRegistry& _screenShowRulesRegistry;
    std::map<std::string, ICustomScreenManager*, std::less<>> _customScreenManagers;
    Platform::Event<> _onScreensStackChanged;
    Platform::Event<BaseScreen&> _onScreenActivated;
    Platform::Event<BaseScreen&> _onScreenBroughtToTop;
    std::vector<BaseScreen*> _screens;
    DelayedScreensManager _delayedScreensManager;
    Platform::Subscription _delayedActivation;
    std::uint64_t _screenStackUpdateIndex = 0;
    std::string _previousScreenAnalyticsId;
    bool _multitouchEnabled = false;
};

} // namespace Orvane
