#pragma once

#include "platform/runtime/Event.h"
#include "src/community/IUgmcClient.h"
#include "src/engagement/ISupportEmailSender.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/engagement/IAppsFlyerAnalytics.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orvane::Startup {

// What services of the regular phase need from subsystems still to come (the community, the
// support mail, auto-unlocking and attribution): nothing fails, nothing opens.
class NoUgmcClient final : public Ugmc::IUgmcClient {
public:
    Platform::Event<int>& OnShowRequestErrorPopup() override { return _errorPopup; }
    void InvokeOnReloadFailedRequests() override { }

private:
    Platform::Event<int> _errorPopup;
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

} // namespace Orvane::Startup
