/*
 * Declares the panel that ties a tab selector to four list slots and forwards focus, scrolling and
 * reloads to them. SetParts and the services must be in place before Start, which reads them once
 * to connect everything. List is the single way from a Tab value to its list, and both it and the
 * selector use the value as an index.
 */
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/runtime/Handler.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/discovery/MainScreenTab.h"
#include "src/screens/tabs/TabFocusEventsDispatcher.h"

namespace Platform {
class Button;
}
namespace Orvane {
class TabSelector;
}
namespace Orvane::Login {
class UserProfile;
}
namespace Orvane::Network {
class Client;
}
namespace Orvane::Protocol {
class UpdateProgressRequestV2;
}
namespace Orvane::Series {
class FavoritesManager;
}

namespace Orvane::Discovery {

class MyLibraryCategoryTab;

// The library panel of the main screen: the recently viewed, favourite and time-limited lists
// (premium stays disabled). Each list reloads when the reader's progress, favourites or
// account change, at once when it is on screen, otherwise when it is next focused.
class MyLibraryTab final : public MainScreenTab {
public:
    static constexpr std::string_view LogChannel = "MyLibraryTab";

    // The values index _tabs as well as the selector's buttons, so the order here, in the
    // template's array and in the selector must agree.
    enum class Tab { RecentlyViewed = 0, Favorite = 1, Limited = 2, Premium = 3 };

    // Template settings.
    void SetParts(TabSelector* tabSelector, std::array<MyLibraryCategoryTab*, 4> tabs, Platform::Button* logoButton)
    {
        _tabSelector = tabSelector;
        _tabs = tabs;
        _logoButton = logoButton;
    }

    void Inject(Platform::Container& container) override;
    // Takes the services directly, without a container. Each may be null; the reloads it would
    // cause then do not happen.
    void Construct(Series::FavoritesManager* favorites, Network::Client* client, Login::UserProfile* userProfile)
    {
        _favoritesManager = favorites;
        _client = client;
        _userProfile = userProfile;
    }
    void Start() override;
    void OnDestroy() override;

    Tab SelectedTab() const;
    void SetSelectedTab(Tab tab);
    // Null without a selector, so callers have to check before subscribing.
    Platform::Event<>* OnSelectedTabChanged();

    void ScrollToTop() override;
    void OnTabFocusEnter() override;
    void OnTabFocusLeave() override;
    void RequestDataReloadAllTabs();

    // The result is null for an empty slot. The index is not checked, so only the enum's own
    // values may be passed.
    MyLibraryCategoryTab* List(Tab tab) const { return _tabs[static_cast<std::size_t>(tab)]; }
    TabSelector* Selector() const { return _tabSelector; }

private:
    void OnReadingProgressUpdateRequest(Protocol::UpdateProgressRequestV2& request);

    // None of these pointers are owned. The client must outlive this panel's OnDestroy, which
    // still removes the listener from it.
    Series::FavoritesManager* _favoritesManager = nullptr;
    Network::Client* _client = nullptr;
    Login::UserProfile* _userProfile = nullptr;
    TabSelector* _tabSelector = nullptr;
    std::array<MyLibraryCategoryTab*, 4> _tabs{};
    Platform::Button* _logoButton = nullptr;
    // Exists from Start to OnDestroy, and only with a selector; focus changes outside that time
    // are kept in _hasFocus alone.
    std::unique_ptr<TabFocusEventsDispatcher> _tabFocusEventsDispatcher;
    bool _hasFocus = false;
    Platform::Handler<Protocol::UpdateProgressRequestV2&> _progressListener;
    bool _listeningToProgress = false;
    Platform::Subscription _alreadySelectedClick;
    Platform::Subscription _logoClick;
    Platform::Subscription _favoritesChanged;
    Platform::Subscription _userChanged;
};

} // namespace Orvane::Discovery
