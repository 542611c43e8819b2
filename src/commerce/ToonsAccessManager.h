/*
 * Answers whether a title's episodes are open, tells which passes or coins could open the rest,
 * and carries out the unlocks. GetToonAccess gets a record from _cache or from a request shared
 * through _runningTasks, and the rule methods then read the record they are handed without
 * fetching anything. An unlock sends its request, takes the balances and the new record from the
 * answer, and that record becomes the cached one. A sign-in or sign-out empties the cache and
 * moves _loginGeneration on, so an answer begun for one account is not kept for the next.
 * Initialize comes before use, and Dispose ends work still in flight.
 */
#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/records/UnlockResponseData.h"
#include "src/commerce/IToonsAccessManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Orvane {
class IScreenManager;
class ITimeManager;
class UiBlocker;
} // namespace Orvane

namespace Orvane::Login {
class ILoginController;
class UserProfile;
} // namespace Orvane::Login

namespace Orvane::Reader {
class IReadPageScreenManager;
}

namespace Orvane::Commerce {

class ICountersManager;
class ICurrenciesManager;
class ISubscriptionManager;

// The one owner of the account's access records: one record per title kept in memory, one
// fetch per title in flight whoever asks, the rules read from them, and every unlock.
class ToonsAccessManager final : public IToonsAccessManager,
                                 public Platform::IInitializable,
                                 public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "ToonsAccessManager";
    // How long the spend animation plays before an unlocked episode opens.
    static constexpr double SpendAnimationMs = 1000.0;

    // Holds references only, so each object named here must outlive the manager. The fields are
    // filled by position in a braced list, so a new or moved field changes every place that builds
    // one.
    struct Dependencies {
        ICountersManager& countersManager;
        Protocol::IGameClient& client;
        Login::UserProfile& userProfile;
        Login::ILoginController& loginController;
        UiBlocker& uiBlocker;
        ITimeManager& timeManager;
        Reader::IReadPageScreenManager& readPageScreenManager;
        ICurrenciesManager& currenciesManager;
        IScreenManager& screenManager;
        ISubscriptionManager& subscriptionManager;
    };

    explicit ToonsAccessManager(Dependencies dependencies);
    ~ToonsAccessManager() override;

    void Initialize() override;
    void Dispose() override;

    // forceRequest passes over the cached record but still joins a fetch already in flight for the
    // title. The token ends only this caller's wait, not the shared fetch. A failed request gives
    // null and leaves the cached record in place.
    Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> GetToonAccess(int toonId, bool forceRequest,
                                                                            Platform::CancellationToken token) override;

    // A record that could not be fetched reads as false here, while IsUnlockAvailable faults its
    // task in the same situation, so the two need different handling by callers.
    Platform::Task<bool> HasToonAccess(int toonId, int episodeId) override;
    Platform::Task<bool> IsUnlockAvailable(int toonId, int episodeId, AccessType accessType) override;
    // False covers several outcomes: a sign-in was asked for, the coins or pass were not enough,
    // or the answer left the episode locked. An episode that is already open gives true and goes
    // to the reader without a request.
    Platform::Task<bool> UnlockEpisode(int toonId, int episodeId, AccessType accessType,
                                       std::optional<Protocol::ToonTypeSingle> contentType,
                                       bool isAutoUnlockApplicable) override;
    // Sends the unlock without first asking whether the episode is open, and shows no blocker,
    // animation or reader. Balances and record are still taken from the answer.
    Platform::Task<bool> UnlockEpisodeSilently(int toonId, int episodeId, AccessType accessType) override;
    Platform::Task<bool> TryToUnlockAllEpisodes(int toonId) override;

    // The pointer leads into the record's own episode list, so it lasts only while that record
    // lives and its list is not changed.
    const Protocol::EpisodeAccessData* GetEpisodeAccessData(const Protocol::ToonAccessData& access,
                                                            int episodeId) const override;
    bool IsEpisodeAccess(const Protocol::ToonAccessData* access, int episodeId) const override;
    // Offered and interactable differ: the episode's own flag is enough to offer the daily pass,
    // but using it also needs the title's flag and a pass that is free now.
    bool IsDailyPassUnlockAvailable(const Protocol::ToonAccessData& access, int episodeId) const override;
    bool IsDailyPassInteractable(const Protocol::ToonAccessData& access, int episodeId) const override;
    // The ad pass gives way to the daily pass: it is not offered while the title's daily pass is
    // free to use, even on an episode that only the ad pass covers.
    bool IsAdPassUnlockAvailable(const Protocol::ToonAccessData& access, int episodeId) const override;
    bool IsAdPassInteractable(const Protocol::ToonAccessData& access, int episodeId) const override;
    bool IsDailyPassAnyEpisodeAvailable(const Protocol::ToonAccessData& access) const override;
    bool IsAdPassAnyEpisodeAvailable(const Protocol::ToonAccessData& access) const override;
    bool IsAnyToonEpisodeLockedAndBuyoutAvailable(const Protocol::ToonAccessData& access) const override;
    TimeSpan GetPassTimerLeft(const std::optional<std::string>& availableAt) const override;
    std::optional<DateTime> GetAccessExpiresAt(const Protocol::ToonAccessData& access, int episodeId) const override;
    // The first number is the count of episodes, the second the price in passes.
    std::pair<int, int> GetPassAccessCount(const Protocol::ToonAccessData& access, PassType passType) const override;

private:
    using Record = std::shared_ptr<Protocol::ToonAccessData>;
    struct Fetch {
        Platform::Task<Record> task;
        // The sign-in generation the fetch was started in.
        int generation = 0;
    };

    Platform::Task<Record> WaitForFetch(int toonId, Platform::CancellationToken token);
    Fetch StartFetch(int toonId);
    Platform::Task<Record> RunFetch(int toonId, int generation, Platform::CancellationToken lifetime);
    void AddOrReplaceUpdatedToonAccessDataToCache(int toonId, const Record& record);
    // Null for a failed request, logged.
    Platform::Task<std::shared_ptr<Protocol::UnlockResponseData>> SendUnlockEpisode(int toonId, int episodeId,
                                                                                    AccessType accessType);
    Platform::Task<bool> UnlockEpisodeSteps(int toonId, int episodeId, AccessType accessType,
                                            std::optional<Protocol::ToonTypeSingle> contentType,
                                            bool isAutoUnlockApplicable);
    Platform::Task<bool> UnlockAllSteps(int toonId);
    // The pass is free now: no instant, or one strictly before now.
    bool IsPassFreeNow(const std::optional<std::string>& availableAt) const;
    // The same unlock once the user has signed in; nothing after the manager has gone.
    std::function<void()> UnlockAgain(int toonId, int episodeId, AccessType accessType,
                                      std::optional<Protocol::ToonTypeSingle> contentType, bool isAutoUnlockApplicable);
    void OpenEpisode(int toonId, int episodeId, std::optional<Protocol::ToonTypeSingle> contentType,
                     bool isAutoUnlockApplicable);
    void Block();
    void Unblock();
    void OnLoginStatusChanged();
    void OnSubscriptionsChanged();

    ICountersManager& _countersManager;
    Protocol::IGameClient& _client;
    Login::UserProfile& _userProfile;
    Login::ILoginController& _loginController;
    UiBlocker& _uiBlocker;
    ITimeManager& _timeManager;
    Reader::IReadPageScreenManager& _readPageScreenManager;
    ICurrenciesManager& _currenciesManager;
    IScreenManager& _screenManager;
    ISubscriptionManager& _subscriptionManager;

    // Keyed by title id. A subscription change drops only the titles marked as part of the
    // subscription, while a login change drops them all.
    std::unordered_map<int, Record> _cache;
    std::unordered_map<int, Fetch> _runningTasks;
    // Moved on at every sign-in or sign-out, so a fetch for the previous account stores nothing.
    int _loginGeneration = 0;
    Platform::CancellationTokenSource _lifetime;
    Platform::Subscription _loginStatusChanged;
    Platform::Subscription _subscriptionsChanged;
};

} // namespace Orvane::Commerce
