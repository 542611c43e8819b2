#pragma once

#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "src/backend/identity/IdentityHarness_testsupport.h"
#include "src/backend/records/AccountInfoResource.h"
#include "src/backend/records/BalancesData.h"
#include "src/commerce/IRunOutScreen.h"
#include "src/core/logging/Vessik.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/util/DateExtensions.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/UiBlocker.h"

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Orvane::Commerce::Testing {

// The run-out screen as the wallet opens it: what it was given.
class RunOutScreenDouble final : public IRunOutScreen {
public:
    // Appends instead of overwriting, so a second Init on the same screen shows up as a second
    // entry.
    void Init(CurrencyType currencyType, int price, PurchasedItemType purchasedItemType,
              bool isAvailableWithPremium) override
    {
        inits.emplace_back(currencyType, price, purchasedItemType, isAvailableWithPremium);
    }

    std::vector<std::tuple<CurrencyType, int, PurchasedItemType, bool>> inits;
};

// A regular stack that builds the run-out screen (unless told it cannot) and nothing else.
class RunOutStackDouble final : public IScreenManager {
public:
    explicit RunOutStackDouble(Platform::Scene& scene) : _scene(scene), _layer(scene.CreateNode("Screens")) { }

    BaseScreen* CreateScreen(std::string_view type) override
    {
        // Recorded before the check below, so refused requests are listed too.
        created.emplace_back(type);
        // Null stands for a failed creation. Clearing canCreateRunOut lets a test take the caller
        // down that path for the run-out screen as well.
        if (type != IRunOutScreen::ScreenType || !canCreateRunOut)
            return nullptr;
        auto& screen = _scene.CreateNode("RunOutScreen", &_layer).AddComponent<RunOutScreenDouble>();
        // The stack holds a bare pointer to a component that lives on a scene node, so it is
        // usable only while that node exists.
        _stack.push_back(&screen);
        return &screen;
    }
    using IScreenManager::CreateScreen;
    // The latest run-out screen built, or null when none was.
    RunOutScreenDouble* RunOut() const
    {
        return _stack.empty() ? nullptr : dynamic_cast<RunOutScreenDouble*>(_stack.back());
    }

    Platform::Node& Layer() override { return _layer; }
    // CreateScreen does not raise this event, so code waiting for a stack change is not woken by a
    // new screen.
    Platform::Event<>& OnScreensStackChanged() override { return _changed; }
    const std::vector<BaseScreen*>& Screens() const override { return _stack; }
    bool HasScreen(const BaseScreen& screen) const override
    {
        return std::find(_stack.begin(), _stack.end(), &screen) != _stack.end();
    }
    BaseScreen* GetTopScreen() const override { return _stack.empty() ? nullptr : _stack.back(); }
    bool IsTopScreenPopup() const override { return false; }
    bool HasActivePopups() const override { return false; }
    bool CanOpenScreen(const std::string&) const override { return true; }
    bool IsScreenDelayed(const BaseScreen&) const override { return false; }
    // Closing leaves the stack as it is, so RunOut still returns the screen and its recorded inits
    // afterwards.
    void CloseScreen(BaseScreen&, bool, bool) override { }
    void CloseScreensExceptMain() override { }
    void CloseTopPopups() override { }
    void FullscreenOpaqueChanged() override { }
    void RegisterCustomScreenManager(std::string_view, ICustomScreenManager&) override { }

    bool canCreateRunOut = true;
    std::vector<std::string> created;

private:
    Platform::Scene& _scene;
    Platform::Node& _layer;
    Platform::Event<> _changed;
    std::vector<BaseScreen*> _stack;
};

// The reader's entry point: every open it was asked for, as (title, episode, auto-unlock).
class ReaderOpensDouble final : public Reader::IReadPageScreenManager {
public:
    void OpenOrUpdateAsync(int toonId, int episodeId, bool isAutoUnlockApplicable) override
    {
        opens.emplace_back(toonId, episodeId, isAutoUnlockApplicable);
    }
    std::vector<std::tuple<int, int, bool>> opens;
};

// The app clock at a time the test sets.
class ManualTime final : public ITimeManager {
public:
    // UTC and local time are the same value here, so tests do not depend on the machine's time
    // zone.
    DateTime UtcNow() const override { return now; }
    DateTime Now() const override { return now; }
    std::int64_t UnixSeconds() const { return DateExtensions::ToUnixTimeSeconds(now); }

    // Time stands still until the test assigns a new value; setting 1'750'000'060 moves the clock
    // on by one minute.
    DateTime now = DateExtensions::FromUnixTimeSeconds(1'750'000'000);
};

// Error lines written while the test runs, as "[channel] message".
class ErrorLog {
public:
    // The callback captures this object's address, so the log has to stay where it was built while
    // subscribed. Lines of other log types are dropped.
    ErrorLog()
        : _subscription(Vessik::SubscribeLogMessageReceived(
              [this](Platform::LogType type, const std::string& message, const std::string& channel) {
                  if (type == Platform::LogType::Error)
                      lines.push_back("[" + channel + "] " + message);
              }))
    {
    }
    // Compares whole lines, channel prefix included; part of a message does not match.
    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    std::vector<std::string> lines;

private:
    // Declared after lines, so it is created once the vector exists and destroyed before it.
    Platform::Subscription _subscription;
};

// A real user profile (over a loopback client it never uses here) holding an account with the
// given balances, the scene's input blocker, and the stack and reader doubles.
struct WalletRig {
    WalletRig()
    {
        // Runs after all members are built, so the profile exists and errors logged by this update
        // are already collected.
        auto info = std::make_shared<Protocol::AccountInfoResource>();
        info->id = 4242;
        info->isGhost = true;
        info->balances = {{"coins", 50}, {"ad_pass_tokens", 3}};
        identity.profile->UpdateUserData(info);
    }
    Login::UserProfile& Profile() { return *identity.profile; }
    Platform::Loop& Loop() { return identity.h.loop; }
    // Balances as an unlock answer or a purchase would bring them.
    void SetBalances(int coins, int adPassTokens)
    {
        // Both balances are sent together, so a test that changes one must repeat the other: from
        // the starting 50 and 3, SetBalances(20, 3) spends 30 coins.
        Protocol::BalancesData balances;
        balances.coinsBalance = coins;
        balances.adPassBalance = adPassTokens;
        Profile().UpdateBalance(&balances);
    }

    // The member order matters: the scene needs this harness's loop, the canvas needs the scene,
    // the blocker needs the canvas, and the screen stack needs the scene. Destruction runs in
    // reverse.
    Orvane::Testing::IdentityHarness identity;
    Platform::Scene scene{identity.h.loop};
    Platform::Node& canvas = scene.CreateNode("Canvas");
    UiBlocker& blocker = UiBlocker::CreateUnder(canvas);
    RunOutStackDouble screens{scene};
    ReaderOpensDouble reader;
    ManualTime time;
    // Built last, so errors logged while the members above are constructed are not in it.
    ErrorLog errors;
};

} // namespace Orvane::Commerce::Testing
