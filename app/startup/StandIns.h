#pragma once

#include "platform/runtime/Event.h"
#include "src/community/IUgmcClient.h"
#include "src/community/IWebViewService.h"
#include "src/engagement/ISupportEmailSender.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/commerce/ICurrenciesManager.h"
#include "src/backend/identity/UserProfile.h"
#include "src/engagement/IAppsFlyerAnalytics.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orvane::Startup {

// What services of the regular phase need from subsystems still to come (the community, the
// web view, the support mail, auto-unlocking and attribution): nothing fails, nothing is open,
// nothing opens.
class NoUgmcClient final : public Ugmc::IUgmcClient {
public:
    Platform::Event<int>& OnShowRequestErrorPopup() override { return _errorPopup; }
    void InvokeOnReloadFailedRequests() override { }

private:
    Platform::Event<int> _errorPopup;
};

class NoWebViewService final : public Ugmc::IWebViewService {
public:
    bool IsWebViewOpened() const override { return false; }
    void ProcessBackButtonPress() override { }
};

class NoSupportEmailSender final : public Analytics::ISupportEmailSender {
public:
    void Send(Analytics::SupportEmailSource, const std::vector<std::pair<std::string, std::string>>&) override { }
};

// The reader's later neighbours: no title unlocks on its own, no attribution counts episodes.
class NoAutoUnlockService final : public Commerce::IAutoUnlockService {
public:
    bool IsAutoUnlockEnabled(int) const override { return false; }
    void EnableAutoUnlock(int, const std::shared_ptr<Protocol::EpisodeResource>&, bool) override { }
    void SendAutoUnlockEpisodeEvent(const Protocol::EpisodeResource&, const Protocol::EpisodeAccessData*, int) override
    {
    }
};

class NoEpisodeAttribution final : public Analytics::IAppsFlyerAnalytics {
public:
    void SendEpisodeStartedAccumulatedEventIfRequired(int) override { }
};

// The wallet until it is bound: the profile's balances, and every spend the balance covers
// goes ahead.
class ProfileBalancesWallet final : public Commerce::ICurrenciesManager {
public:
    explicit ProfileBalancesWallet(Login::UserProfile& profile) : _profile(profile) { }
    int GetAmount(Commerce::CurrencyType currencyType) const override
    {
        return currencyType == Commerce::CurrencyType::Coins ? _profile.Balance() : _profile.AdPassBalance();
    }
    bool IsNeedShowRunOutOrLogIn(Commerce::CurrencyType currencyType, int spendAmount, bool, bool,
                                 Commerce::PurchasedItemType) override
    {
        return GetAmount(currencyType) >= spendAmount;
    }
    Platform::Event<Commerce::CurrencyType>& OnCurrencyAmountChanged() override { return _amountChanged; }
    Platform::Event<Commerce::CurrencyType, int>& OnSpendCurrency() override { return _spend; }

private:
    Login::UserProfile& _profile;
    Platform::Event<Commerce::CurrencyType> _amountChanged;
    Platform::Event<Commerce::CurrencyType, int> _spend;
};

} // namespace Orvane::Startup
