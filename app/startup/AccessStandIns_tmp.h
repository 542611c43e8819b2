#pragma once

#include "platform/runtime/Event.h"
#include "src/commerce/ICountersManager.h"
#include "src/commerce/ISubscriptionManager.h"
#include "src/community/ILoginController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Startup {

// What the access manager and the wallet need from services still to come: the reader is signed
// in and nothing wants a sign-in, there is no subscription, and the counters show nothing.
class SignedInLoginController final : public Login::ILoginController {
public:
    Platform::Event<bool>& OnLoginStatusChanged() override { return _statusChanged; }
    bool IsContentUnlockLoginNeed(Protocol::AccessType) const override { return false; }
    bool IsCurrencySpendLoginNeed(Commerce::CurrencyType) const override { return false; }
    bool IsStorePurchaseLoginNeed() const override { return false; }
    void ShowLogInPopup(std::function<void()>, const std::string&, const std::string&) override { }

private:
    Platform::Event<bool> _statusChanged;
};

class NoSubscriptionManager final : public Commerce::ISubscriptionManager {
public:
    Platform::Event<>& OnSubscriptionsChanged() override { return _changed; }
    std::shared_ptr<const std::vector<std::shared_ptr<Protocol::SubscriptionResource>>>
    GetActiveSubscriptions() const override
    {
        return nullptr;
    }
    bool HasSubscriptionBySku(std::string_view) override { return false; }
    bool HasSubscriptionByType(std::string_view) override { return false; }
    void PurchaseProduct(const std::string&, const std::optional<std::string>&) override { }

private:
    Platform::Event<> _changed;
};

// Counts the spend animations it was asked for, so the unlocks can be followed end to end.
class InertCountersManager final : public Commerce::ICountersManager {
public:
    void UpdateDisplayValue(Commerce::CurrencyType, bool) override { }
    void AnimateSpend(Commerce::CurrencyType) override { ++spendAnimations; }

    int spendAnimations = 0;
};

} // namespace Orvane::Startup
