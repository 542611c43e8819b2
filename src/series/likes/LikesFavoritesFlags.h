#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/identity/IUserProfile.h"
#include "src/backend/records/EmptyResponse.h"
#include "src/backend/requests/IClientRequest.h"
#include "src/series/likes/ILikesFavoritesManagerBase.h"

#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace Orvane::Series {

// What the likes and favourites services share whatever their list's response type: the
// account's known flags, their events and the set requests of each title. Main thread only.
class LikesFavoritesFlags : public ILikesFavoritesManagerBase,
                            public Platform::IInitializable,
                            public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "LikesFavoritesManagerBase";
    // The status the retry popup is asked with for an answer that came but could not be used.
    static constexpr int UnusableAnswerStatus = 200;
    using SetRequest = Protocol::IClientRequest<Protocol::EmptyResponse, Protocol::IGameClient>;

    ~LikesFavoritesFlags() override;
    LikesFavoritesFlags(const LikesFavoritesFlags&) = delete;
    LikesFavoritesFlags& operator=(const LikesFavoritesFlags&) = delete;

    Platform::Event<>& OnValuesChanged() override { return _onValuesChanged; }
    // A known flag flipped, or the known flags were dropped with the account.
    Platform::Event<>& OnKnownValuesChanged() { return _onKnownValuesChanged; }

    std::optional<bool> GetValue(int toonId) override;
    void SetValue(int toonId, bool value) override;
    Platform::Task<> SetValueAsync(int toonId, bool value) override;

    void Initialize() override;
    void Dispose() override;

protected:
    // requestErrorPopup: raised to show the failed-request popup (with a status code).
    LikesFavoritesFlags(Protocol::IGameClient& client, Login::IUserProfile& userProfile,
                        Platform::Event<int>& requestErrorPopup);

    virtual std::shared_ptr<SetRequest> CreateAddRequest(int toonId) = 0;
    virtual std::shared_ptr<SetRequest> CreateRemoveRequest(int toonId) = 0;
    // The running list requests that ask about the title load again from their first page.
    virtual void ReloadListRequestsWith(int toonId) = 0;
    // Drops every running list request.
    virtual void DisposeListRequests() = 0;

    // The events a batch of learnt flags makes due.
    struct DueEvents {
        bool knownValuesChanged = false;
        bool valuesChanged = false;
    };
    // A flag as a list answer tells it; the title is no longer in flight.
    void Learn(int toonId, bool value, DueEvents& due);
    void Raise(const DueEvents& due);
    // A failure the client showed nothing for (an answer that could not be read) still gets the
    // failed-request popup: otherwise nothing would ever retry it.
    void ReportUnnoticedFailure(const std::exception_ptr& failure);

    Protocol::IGameClient& _client;
    std::unordered_map<int, bool> _knownValues;
    std::unordered_set<int> _requestedToonIds;
    std::unordered_set<int> _activeListRequestsIds;

private:
    void OnUserChanged();
    void CancelRunningRequests();

    Login::IUserProfile& _userProfile;
    Platform::Event<int>& _requestErrorPopup;
    Platform::Event<> _onValuesChanged;
    Platform::Event<> _onKnownValuesChanged;
    // The newest choice of each title; cancelling it drops that choice's send or its outcome.
    std::unordered_map<int, Platform::CancellationTokenSource> _activeSetRequestsCancellationTokenSources;
    // Each title's last send, ending when its transfer has ended, whatever came of it: the next
    // choice waits for it, so the back end gets a title's choices in the order they were made.
    std::unordered_map<int, Platform::Task<>> _lastSends;
    Platform::Subscription _userChanged;
};

} // namespace Orvane::Series
