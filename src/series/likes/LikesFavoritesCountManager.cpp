/*
 * Keeps two maps of counts by title id, written from three sources: pages of titles caught by a
 * global response listener, answers about a single title, and local edits. The last write wins,
 * and listeners hear of a write only when it added or changed a stored count. Initialize connects
 * both response sources and Dispose disconnects them, leaving the stored counts in place.
 */
#include "src/series/likes/LikesFavoritesCountManager.h"

#include "src/backend/client/Client.h"
#include "src/backend/requests/catalogue/GetToonByIdRequest.h"
#include "src/core/logging/Vessik.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Orvane::Series {

LikesFavoritesCountManager::LikesFavoritesCountManager(Network::Client& client) : _client(client) { }

LikesFavoritesCountManager::~LikesFavoritesCountManager()
{
    Dispose();
}

void LikesFavoritesCountManager::Initialize()
{
    _wrappersGroup = std::make_unique<Protocol::RequestWrappersGroup<Protocol::GetToonByIdResponse>>(_client);
    _responseReceived = _wrappersGroup->OnResponseReceived().Subscribe(
        [this](int toonId, const std::shared_ptr<Protocol::GetToonByIdResponse>& response) {
            OnResponseReceived(toonId, response);
        });
    // Kept in a member because Dispose has to hand the same handler back to remove it.
    _titlesListener = Platform::Handler<TitlesPage&>::Bind(this, &LikesFavoritesCountManager::OnTitlesPage);
    _client.AddGlobalResponseListener<TitlesPage>(_titlesListener);
    _listening = true;
}

void LikesFavoritesCountManager::Dispose()
{
    // The flag pairs each removal with an earlier add, so a Dispose before Initialize, or the
    // second one that the destructor makes, skips it.
    if (_listening)
        _client.RemoveGlobalResponseListener<TitlesPage>(_titlesListener);
    _listening = false;
    // Dropped before the group, so nothing the group raises while it is disposed reaches
    // OnResponseReceived.
    _responseReceived.Reset();
    if (_wrappersGroup)
        _wrappersGroup->Dispose();
    _wrappersGroup.reset();
}

int LikesFavoritesCountManager::GetCount(const std::shared_ptr<Protocol::ToonResource>& toon,
                                         LikesFavoritesType type) const
{
    if (!toon) {
        Logging::Vessik::LogError("toonResource in GetCount can't be null", LogChannel);
        return 0;
    }
    switch (type) {
    case LikesFavoritesType::Likes: {
        auto stored = _likesForToonId.find(toon->id);
        // A stored count beats the record's: with 11 stored and 10 on the record, the result is
        // 11.
        return stored != _likesForToonId.end() ? stored->second : toon->likesCount;
    }
    case LikesFavoritesType::Favorites: {
        auto stored = _favoritesForToonId.find(toon->id);
        return stored != _favoritesForToonId.end() ? stored->second : toon->favoritesCount;
    }
    }
    throw std::invalid_argument("Unsupported count type " + std::to_string(static_cast<int>(type)));
}

void LikesFavoritesCountManager::ModifyLocalValue(int toonId, int value, LikesFavoritesType type)
{
    // Clamped before the comparison, so -1 against a stored 0 counts as unchanged and raises no
    // event.
    value = std::max(value, 0);
    std::unordered_map<int, int>& counts = CountsOf(type);
    auto stored = counts.find(toonId);
    if (stored != counts.end() && stored->second == value)
        return;
    // A title's first count is stored and announced even if it equals the one on its record, which
    // isn't at hand here.
    counts[toonId] = value;
    _onValuesChanged.Invoke();
}

void LikesFavoritesCountManager::RequestUpdate(int toonId)
{
    // Before Initialize and after Dispose the call does nothing.
    if (!_wrappersGroup)
        return;
    auto request = std::make_shared<Protocol::GetToonByIdRequest>(toonId);
    request->showPopupOnFailure = false;
    _wrappersGroup->SendRequest(toonId, std::move(request));
}

void LikesFavoritesCountManager::CancelUpdate(int toonId)
{
    if (_wrappersGroup)
        _wrappersGroup->CancelRequest(toonId);
}

std::unordered_map<int, int>& LikesFavoritesCountManager::CountsOf(LikesFavoritesType type)
{
    switch (type) {
    case LikesFavoritesType::Likes:
        return _likesForToonId;
    case LikesFavoritesType::Favorites:
        return _favoritesForToonId;
    }
    throw std::invalid_argument("Unsupported count type " + std::to_string(static_cast<int>(type)));
}

bool LikesFavoritesCountManager::UpdateValues(const Protocol::ToonResource& toon)
{
    auto likes = _likesForToonId.find(toon.id);
    auto favorites = _favoritesForToonId.find(toon.id);
    // Both counts must be stored and equal to skip the write. Stored 5 and 2 against a record's 5
    // and 3 rewrites both and returns true, and so does a title with only one count stored. The
    // write also replaces a count set by ModifyLocalValue.
    if (likes != _likesForToonId.end() && favorites != _favoritesForToonId.end() && likes->second == toon.likesCount &&
        favorites->second == toon.favoritesCount)
        return false;
    _likesForToonId[toon.id] = toon.likesCount;
    _favoritesForToonId[toon.id] = toon.favoritesCount;
    return true;
}

void LikesFavoritesCountManager::OnTitlesPage(TitlesPage& page)
{
    if (!page.data)
        return;
    bool changed = false;
    for (const std::shared_ptr<Protocol::ToonResource>& toon : *page.data)
        if (toon)
            changed = UpdateValues(*toon) || changed;
    // One event for the whole page, however many titles changed.
    if (changed)
        _onValuesChanged.Invoke();
}

void LikesFavoritesCountManager::OnResponseReceived(int, const std::shared_ptr<Protocol::GetToonByIdResponse>& response)
{
    if (response && response->data && UpdateValues(*response->data))
        _onValuesChanged.Invoke();
}

} // namespace Orvane::Series
