#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Handler.h"
#include "platform/runtime/Subscription.h"
#include "src/backend/records/PaginatedResponse.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/responses/GetToonByIdResponse.h"
#include "src/backend/requests/RequestWrappersGroup.h"
#include "src/series/likes/LikesFavoritesType.h"

#include <memory>
#include <string_view>
#include <unordered_map>

namespace Orvane::Network {
class Client;
}

namespace Orvane::Series {

// The like and favourite counts shown for titles: the back end's figures from every list of
// titles it sends, shifted locally while the reader's own choice is on its way.
class LikesFavoritesCountManager final : public Platform::IInitializable, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "LikesFavoritesCountManager";

    explicit LikesFavoritesCountManager(Network::Client& client);
    ~LikesFavoritesCountManager() override;
    LikesFavoritesCountManager(const LikesFavoritesCountManager&) = delete;
    LikesFavoritesCountManager& operator=(const LikesFavoritesCountManager&) = delete;

    Platform::Event<>& OnValuesChanged() { return _onValuesChanged; }

    // The stored count of the title, else the record's own.
    int GetCount(const std::shared_ptr<Protocol::ToonResource>& toon, LikesFavoritesType type) const;
    // Stores the count (never below 0).
    void ModifyLocalValue(int toonId, int value, LikesFavoritesType type);
    // Asks the back end for the title's figures again, replacing a request still running.
    void RequestUpdate(int toonId);
    void CancelUpdate(int toonId);

    void Initialize() override;
    void Dispose() override;

private:
    using TitlesPage = Protocol::PaginatedResponse<Protocol::ToonResource>;

    std::unordered_map<int, int>& CountsOf(LikesFavoritesType type);
    // Both counts of the record; false when they were stored already.
    bool UpdateValues(const Protocol::ToonResource& toon);
    void OnTitlesPage(TitlesPage& page);
    void OnResponseReceived(int toonId, const std::shared_ptr<Protocol::GetToonByIdResponse>& response);

    Network::Client& _client;
    Platform::Event<> _onValuesChanged;
    std::unordered_map<int, int> _likesForToonId;
    std::unordered_map<int, int> _favoritesForToonId;
    std::unique_ptr<Protocol::RequestWrappersGroup<Protocol::GetToonByIdResponse>> _wrappersGroup;
    Platform::Subscription _responseReceived;
    Platform::Handler<TitlesPage&> _titlesListener;
    bool _listening = false;
};

} // namespace Orvane::Series
