/*
 * Answers the reader's neighbour questions from one shared title, a run of loaded episode indices
 * and the index of the current episode. Initialize has to come first and starts the run with a
 * single episode. Appending widens the run and setting the current episode moves within the title,
 * and both change what counts as loadable. Three events without arguments report a new title, a
 * new current episode and a new list of other formats.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/runtime/Event.h"
#include "src/backend/records/ToonResource.h"

namespace Orvane::Localization {
class LocalizationManager;
}

namespace Orvane::Reader {

using Protocol::EpisodeResource;
using Protocol::ToonResource;

// Which title the reader shows, the contiguous run of its episodes in the list and the one
// being read. Every neighbour question of the reader is answered here.
class ToonResourceWrapper {
public:
    static constexpr std::string_view LogChannel = "ToonResourceWrapper";

    explicit ToonResourceWrapper(Localization::LocalizationManager& localizationManager);
    ~ToonResourceWrapper();
    ToonResourceWrapper(const ToonResourceWrapper&) = delete;
    ToonResourceWrapper& operator=(const ToonResourceWrapper&) = delete;

    // Throws std::invalid_argument when the episode is not in the title.
    void Initialize(std::shared_ptr<ToonResource> toonResource, int episodeId);
    // An id that is already loaded or not in the title is logged and leaves the run as it was.
    void AppendLoadedEpisode(int episodeId);
    // Setting the episode that is already current raises no event and logs nothing; an unknown id
    // is logged and ignored.
    void SetCurrentEpisode(int episodeId);
    // The list is compared by pointer, not by content: the same list again raises no event,
    // another list object does, even an equally empty one.
    void SetOtherFormatToonResources(std::shared_ptr<const std::vector<std::shared_ptr<ToonResource>>> resources);

    const std::shared_ptr<ToonResource>& GetToonResource() const { return _toonResource; }
    const std::shared_ptr<const std::vector<std::shared_ptr<ToonResource>>>& OtherFormatsToonResources() const
    {
        return _otherFormatsToonResources;
    }
    const std::shared_ptr<EpisodeResource>& CurrentEpisodeResource() const;
    int CurrentEpisodeId() const;
    int ToonId() const;

    // The loaded episodes in reading order.
    class LoadedEpisodesRange {
    public:
        // Walks positions in the loaded run, not episode ids: with 102 and 103 loaded, position 0
        // is 102 and the end is position 2.
        class Iterator {
        public:
            Iterator(const ToonResourceWrapper* owner, std::size_t position) : _owner(owner), _position(position) { }
            const std::shared_ptr<EpisodeResource>& operator*() const;
            Iterator& operator++()
            {
                ++_position;
                return *this;
            }
            // The owner is left out, so only iterators of the same wrapper may be compared.
            bool operator==(const Iterator& other) const { return _position == other._position; }

        private:
            const ToonResourceWrapper* _owner;
            std::size_t _position;
        };
        explicit LoadedEpisodesRange(const ToonResourceWrapper* owner) : _owner(owner) { }
        Iterator begin() const { return {_owner, 0}; }
        // A range-for reads this once, so the run must not be changed inside the loop.
        Iterator end() const { return {_owner, _owner->_loadedEpisodeIndices.size()}; }

    private:
        // Not owned: the range must not outlive its wrapper.
        const ToonResourceWrapper* _owner;
    };
    LoadedEpisodesRange LoadedEpisodes() const { return LoadedEpisodesRange(this); }

    bool HasNextDownloadableEpisode() const;
    std::shared_ptr<EpisodeResource> GetNextDownloadableEpisode() const;
    bool HasPreviousDownloadableEpisode() const;
    std::shared_ptr<EpisodeResource> GetPreviousDownloadableEpisode() const;
    bool IsPreviousEpisodeCanBeLoaded() const;
    bool IsNextEpisodeCanBeLoaded() const;
    // Depends on the current episode as well as the run: with 102 and 103 loaded, 101 is loadable
    // while 102 is current, and 104 while 103 is.
    bool IsEpisodeLoadable(int episodeId) const;
    bool HasNextEpisode() const;
    std::shared_ptr<EpisodeResource> GetNextEpisode() const;
    bool HasPreviousEpisode() const;
    std::shared_ptr<EpisodeResource> GetPreviousEpisode() const;
    std::shared_ptr<EpisodeResource> GetMaxLoadedEpisode() const;
    bool IsEpisodeLoaded(int episodeId) const;
    std::shared_ptr<EpisodeResource> GetEpisode(int episodeId) const;
    // Unlike the downloadable lookups, this finds the following episode even when it lacks the app
    // language.
    bool TryGetNextEpisode(int episodeId, std::shared_ptr<EpisodeResource>& nextEpisode) const;

    Platform::Event<>& OnToonResourceUpdated() { return _onToonResourceUpdated; }
    Platform::Event<>& OnCurrentEpisodeChanged() { return _onCurrentEpisodeChanged; }
    Platform::Event<>& OnOtherFormatsToonResourcesUpdated() { return _onOtherFormatsToonResourcesUpdated; }

private:
    const std::vector<std::shared_ptr<EpisodeResource>>& Episodes() const;
    int IndexOf(int episodeId) const;
    bool IsValidIndex(int index) const;
    bool IsAvailable(int index) const;
    // The episodes' shared back-references to their title would keep both alive for ever.
    void ReleaseBackReferences();

    Localization::LocalizationManager& _localizationManager;
    std::vector<int> _loadedEpisodeIndices;
    int _currentEpisodeIndex = 0;
    int _minLoadedEpisodeIndex = 0;
    int _maxLoadedEpisodeIndex = 0;
    Platform::Event<> _onToonResourceUpdated;
    Platform::Event<> _onCurrentEpisodeChanged;
    Platform::Event<> _onOtherFormatsToonResourcesUpdated;
    std::shared_ptr<ToonResource> _toonResource;
    std::shared_ptr<const std::vector<std::shared_ptr<ToonResource>>> _otherFormatsToonResources;
};

} // namespace Orvane::Reader
