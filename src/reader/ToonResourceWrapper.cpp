/*
 * Tracks where the reader is within one title: the current episode, the episodes loaded so far,
 * and which neighbours can be opened or loaded next. Positions are indices into the title's
 * episode list, while callers pass episode ids, which IndexOf translates. Initialize sets the
 * starting episode as both current and only loaded one; AppendLoadedEpisode then widens the loaded
 * range and SetCurrentEpisode moves within the title. Moving is judged from the current index,
 * loading from the lowest and highest loaded index.
 */
#include "src/reader/ToonResourceWrapper.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "src/core/localization/LocalizationManager.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::Reader {

namespace {
// Shared empty results, so the getters that return references have something lasting to refer to
// when there is no title or episode.
const std::vector<std::shared_ptr<EpisodeResource>> NoEpisodes;
const std::shared_ptr<EpisodeResource> NoEpisode;
} // namespace

ToonResourceWrapper::ToonResourceWrapper(Localization::LocalizationManager& localizationManager)
    : _localizationManager(localizationManager)
{
}

const std::vector<std::shared_ptr<EpisodeResource>>& ToonResourceWrapper::Episodes() const
{
    if (!_toonResource || !_toonResource->episodes)
        return NoEpisodes;
    return *_toonResource->episodes;
}

int ToonResourceWrapper::IndexOf(int episodeId) const
{
    // Null entries are skipped, and the first match wins if an id occurs twice. Callers test for
    // the -1 given when nothing matches.
    const auto& episodes = Episodes();
    for (std::size_t i = 0; i < episodes.size(); ++i)
        if (episodes[i] && episodes[i]->id == episodeId)
            return static_cast<int>(i);
    return -1;
}

bool ToonResourceWrapper::IsValidIndex(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < Episodes().size();
}

bool ToonResourceWrapper::IsAvailable(int index) const
{
    // Rejecting bad indices here lets callers pass index + 1 or index - 1 at either end of the
    // list without a check of their own.
    if (!IsValidIndex(index))
        return false;
    const auto& episode = Episodes()[static_cast<std::size_t>(index)];
    // An episode without a language list counts as unavailable.
    if (!episode || !episode->locales)
        return false;
    const std::string language = _localizationManager.CurrentLanguageCode();
    // An exact comparison, which is why Initialize normalizes the episodes' codes beforehand.
    return std::find(episode->locales->begin(), episode->locales->end(), language) != episode->locales->end();
}

ToonResourceWrapper::~ToonResourceWrapper()
{
    // The title owns its episodes and each episode points back to the title with a shared pointer.
    // Without breaking that cycle neither would ever be freed.
    ReleaseBackReferences();
}

void ToonResourceWrapper::ReleaseBackReferences()
{
    // An episode that by now points to a different title object is left alone.
    for (const auto& episode : Episodes())
        if (episode && episode->toon == _toonResource)
            episode->toon = nullptr;
}

void ToonResourceWrapper::Initialize(std::shared_ptr<ToonResource> toonResource, int episodeId)
{
    // Has to run before the assignment, because it finds the old episodes through _toonResource.
    // For the same title the references can stay.
    if (toonResource != _toonResource)
        ReleaseBackReferences();
    _toonResource = std::move(toonResource);
    const int index = IndexOf(episodeId);
    if (index < 0)
        throw std::invalid_argument("Episode not found in toonResource, toonResource.id = " +
                                    std::to_string(_toonResource ? _toonResource->id : 0) +
                                    ", episodeId = " + std::to_string(episodeId));
    _currentEpisodeIndex = index;
    // Loading starts over with this one episode, so the lowest and highest loaded index are the
    // same.
    _loadedEpisodeIndices.assign(1, index);
    _minLoadedEpisodeIndex = _maxLoadedEpisodeIndex = index;
    for (const auto& episode : Episodes()) {
        if (!episode)
            continue;
        episode->toon = _toonResource;
        if (episode->locales)
            _localizationManager.NormalizeLanguageCodes(*episode->locales);
    }
    // Raised last, so handlers see the new indices, back references and normalized codes together.
    _onToonResourceUpdated.Invoke();
}

void ToonResourceWrapper::AppendLoadedEpisode(int episodeId)
{
    const int index = IndexOf(episodeId);
    if (index < 0) {
        Vessik::LogError("Episode index not found, episodeId = " + std::to_string(episodeId), LogChannel);
        return;
    }
    if (std::find(_loadedEpisodeIndices.begin(), _loadedEpisodeIndices.end(), index) != _loadedEpisodeIndices.end()) {
        Vessik::LogError("EpisodeId is already marked as loaded", LogChannel);
        return;
    }
    _loadedEpisodeIndices.push_back(index);
    // Episodes can be added at either end, so sorting keeps the list in reading order and puts the
    // range limits at its ends: {4} plus index 3 becomes {3, 4}, with minimum 3 and maximum 4.
    std::sort(_loadedEpisodeIndices.begin(), _loadedEpisodeIndices.end());
    _minLoadedEpisodeIndex = _loadedEpisodeIndices.front();
    _maxLoadedEpisodeIndex = _loadedEpisodeIndices.back();
}

void ToonResourceWrapper::SetCurrentEpisode(int episodeId)
{
    const int index = IndexOf(episodeId);
    // Setting the current episode again raises no event.
    if (index == _currentEpisodeIndex && index >= 0)
        return;
    if (index < 0) {
        Vessik::LogError("Episode not found in toonResource, episodeId = " + std::to_string(episodeId), LogChannel);
        // An unknown id leaves the current episode as it was. Whether the new episode is loaded is
        // not checked here.
        return;
    }
    _currentEpisodeIndex = index;
    _onCurrentEpisodeChanged.Invoke();
}

void ToonResourceWrapper::SetOtherFormatToonResources(
    std::shared_ptr<const std::vector<std::shared_ptr<ToonResource>>> resources)
{
    // Compares the pointers, not the contents: a new list with equal entries still counts as an
    // update.
    if (resources == _otherFormatsToonResources)
        return;
    _otherFormatsToonResources = std::move(resources);
    _onOtherFormatsToonResourcesUpdated.Invoke();
}

const std::shared_ptr<EpisodeResource>& ToonResourceWrapper::CurrentEpisodeResource() const
{
    if (!IsValidIndex(_currentEpisodeIndex))
        return NoEpisode;
    return Episodes()[static_cast<std::size_t>(_currentEpisodeIndex)];
}

int ToonResourceWrapper::CurrentEpisodeId() const
{
    const auto& episode = CurrentEpisodeResource();
    // 0 stands for no current episode.
    return episode ? episode->id : 0;
}

int ToonResourceWrapper::ToonId() const
{
    return _toonResource ? _toonResource->id : 0;
}

const std::shared_ptr<EpisodeResource>& ToonResourceWrapper::LoadedEpisodesRange::Iterator::operator*() const
{
    // The position counts through the sorted loaded indices, not the title's episodes: with {3, 4}
    // loaded, position 0 is the episode at index 3.
    return _owner->Episodes()[static_cast<std::size_t>(_owner->_loadedEpisodeIndices[_position])];
}

bool ToonResourceWrapper::HasNextDownloadableEpisode() const
{
    // Counted from the highest loaded episode, not the current one. With indices 1 to 3 loaded and
    // 2 current, this asks about index 4, while HasNextEpisode asks about index 3.
    return IsAvailable(_maxLoadedEpisodeIndex + 1);
}

std::shared_ptr<EpisodeResource> ToonResourceWrapper::GetNextDownloadableEpisode() const
{
    return HasNextDownloadableEpisode() ? Episodes()[static_cast<std::size_t>(_maxLoadedEpisodeIndex) + 1] : nullptr;
}

bool ToonResourceWrapper::HasPreviousDownloadableEpisode() const
{
    return _minLoadedEpisodeIndex != 0 && IsAvailable(_minLoadedEpisodeIndex - 1);
}

std::shared_ptr<EpisodeResource> ToonResourceWrapper::GetPreviousDownloadableEpisode() const
{
    return HasPreviousDownloadableEpisode() ? Episodes()[static_cast<std::size_t>(_minLoadedEpisodeIndex - 1)]
                                            : nullptr;
}

bool ToonResourceWrapper::IsPreviousEpisodeCanBeLoaded() const
{
    // True only while the reader is in the first loaded episode, so earlier ones are added one at
    // a time as the reader gets there.
    return _currentEpisodeIndex == _minLoadedEpisodeIndex && _minLoadedEpisodeIndex != 0 &&
           IsAvailable(_currentEpisodeIndex - 1);
}

bool ToonResourceWrapper::IsNextEpisodeCanBeLoaded() const
{
    // The counterpart at the other end: with indices 1 to 3 loaded it can be true only when 3 is
    // current.
    return _currentEpisodeIndex == _maxLoadedEpisodeIndex && HasNextDownloadableEpisode();
}

bool ToonResourceWrapper::IsEpisodeLoadable(int episodeId) const
{
    const auto& episodes = Episodes();
    // Uses the same edge conditions as the two methods above but matches the neighbour by id and
    // does not look at its languages. When a single episode is loaded it is both edges, so both
    // neighbours qualify.
    if (_currentEpisodeIndex == _minLoadedEpisodeIndex && _minLoadedEpisodeIndex != 0 &&
        IsValidIndex(_minLoadedEpisodeIndex - 1)) {
        const auto& previous = episodes[static_cast<std::size_t>(_minLoadedEpisodeIndex - 1)];
        if (previous && previous->id == episodeId)
            return true;
    }
    if (_currentEpisodeIndex == _maxLoadedEpisodeIndex && IsValidIndex(_maxLoadedEpisodeIndex + 1)) {
        const auto& next = episodes[static_cast<std::size_t>(_maxLoadedEpisodeIndex) + 1];
        if (next && next->id == episodeId)
            return true;
    }
    return false;
}

bool ToonResourceWrapper::HasNextEpisode() const
{
    return IsAvailable(_currentEpisodeIndex + 1);
}

std::shared_ptr<EpisodeResource> ToonResourceWrapper::GetNextEpisode() const
{
    return HasNextEpisode() ? Episodes()[static_cast<std::size_t>(_currentEpisodeIndex) + 1] : nullptr;
}

bool ToonResourceWrapper::HasPreviousEpisode() const
{
    return _currentEpisodeIndex > 0 && IsAvailable(_currentEpisodeIndex - 1);
}

std::shared_ptr<EpisodeResource> ToonResourceWrapper::GetPreviousEpisode() const
{
    return HasPreviousEpisode() ? Episodes()[static_cast<std::size_t>(_currentEpisodeIndex - 1)] : nullptr;
}

std::shared_ptr<EpisodeResource> ToonResourceWrapper::GetMaxLoadedEpisode() const
{
    return IsValidIndex(_maxLoadedEpisodeIndex) ? Episodes()[static_cast<std::size_t>(_maxLoadedEpisodeIndex)]
                                                : nullptr;
}

bool ToonResourceWrapper::IsEpisodeLoaded(int episodeId) const
{
    const auto& episodes = Episodes();
    // Walks every index from the lowest to the highest loaded one, so it relies on the loaded
    // episodes forming a run without gaps.
    for (int i = _minLoadedEpisodeIndex; i <= _maxLoadedEpisodeIndex && IsValidIndex(i); ++i) {
        const auto& episode = episodes[static_cast<std::size_t>(i)];
        if (episode && episode->id == episodeId)
            return true;
    }
    return false;
}

std::shared_ptr<EpisodeResource> ToonResourceWrapper::GetEpisode(int episodeId) const
{
    const int index = IndexOf(episodeId);
    if (index < 0) {
        // A missing id is logged as an error here, unlike in TryGetNextEpisode, where it is an
        // ordinary false.
        Vessik::LogError("Episode resource not found, episodeId = " + std::to_string(episodeId), LogChannel);
        return nullptr;
    }
    return Episodes()[static_cast<std::size_t>(index)];
}

bool ToonResourceWrapper::TryGetNextEpisode(int episodeId, std::shared_ptr<EpisodeResource>& nextEpisode) const
{
    const int index = IndexOf(episodeId);
    // False for an unknown id and for the last episode. The neighbour is taken by position alone,
    // whatever its languages and whether or not it is loaded.
    if (index < 0 || !IsValidIndex(index + 1)) {
        nextEpisode = nullptr;
        return false;
    }
    nextEpisode = Episodes()[static_cast<std::size_t>(index) + 1];
    return true;
}

} // namespace Orvane::Reader
