/*
 * Answers yes-or-no questions about the open title, its neighbouring episodes and an ad placement.
 * Initialize stores what a condition needs from the scope, and IsTrue then reads the current state
 * on each call. A condition asked before Initialize finds null and answers false, except that a
 * combined one follows its parts.
 */
#include "src/reader/ReadPageViewModelConditions.h"

#include "src/core/config/records/PlacementsConfig.h"
#include "src/engagement/IAdManager.h"
#include "src/reader/ToonResourceWrapper.h"

namespace Orvane::Reader {

void ReadPageViewModelAndCondition::Initialize(const ReadPageViewModelScope& scope)
{
    for (const auto& condition : _conditions)
        condition->Initialize(scope);
}

bool ReadPageViewModelAndCondition::IsTrue() const
{
    // Stops at the first false, so later conditions are not asked.
    for (const auto& condition : _conditions)
        if (!condition->IsTrue())
            return false;
    return true;
}

bool ReadPageViewModelNextToonCondition::IsTrue() const
{
    if (!_toonResourceWrapper || !_toonResourceWrapper->GetToonResource())
        return false;
    // A next episode rules this out, so it and the next-episode condition cannot both hold for the
    // same state.
    return !_toonResourceWrapper->HasNextDownloadableEpisode() &&
           _toonResourceWrapper->GetToonResource()->nextToon != nullptr;
}

void ReadPageViewModelPlacementCondition::Initialize(const ReadPageViewModelScope& scope)
{
    // Without an ad manager the placement is null and IsTrue gives false.
    _placement = scope.adManager ? scope.adManager->GetPlacement(_placementId) : nullptr;
}

bool ReadPageViewModelPlacementCondition::IsTrue() const
{
    return _placement && _placement->IsEnabled();
}

bool ReadPageViewModelPreviousEpisodeCondition::IsTrue() const
{
    return _toonResourceWrapper && _toonResourceWrapper->HasPreviousDownloadableEpisode();
}

bool ReadPageViewModelNextEpisodeCondition::IsTrue() const
{
    return _toonResourceWrapper && _toonResourceWrapper->HasNextDownloadableEpisode();
}

bool ReadPageViewModelToonTypeCondition::IsTrue() const
{
    if (!_toonResourceWrapper || !_toonResourceWrapper->GetToonResource())
        return false;
    const auto type = Protocol::ToonTypeSingleExtensions::FromString(_toonResourceWrapper->GetToonResource()->type);
    // A type string that cannot be parsed matches no content type.
    return type.has_value() && *type == _toonType;
}

} // namespace Orvane::Reader
