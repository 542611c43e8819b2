/*
 * Declares the building blocks of the reader's row tree, each appending its rows to a shared
 * vector. A tree is put together from owned providers, given the scope through Initialize and then
 * filled, as often as needed, through Fill. Fill is const and only appends; clearing the vector
 * and placing a separator after a provider are left to the caller, which reads
 * RequiresSeparatorAfter.
 */
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "src/reader/IReadPageViewModelCondition.h"
#include "src/reader/IReadPageViewModelProvider.h"

namespace Orvane::Reader {

// Holds the separator flag for the derived providers and gives them an empty Initialize, so a
// provider that needs nothing from the scope can leave it out.
class ReadPageViewModelProviderBase : public IReadPageViewModelProvider {
public:
    explicit ReadPageViewModelProviderBase(bool requiresSeparatorAfter)
        : _requiresSeparatorAfter(requiresSeparatorAfter)
    {
    }
    bool RequiresSeparatorAfter() const override { return _requiresSeparatorAfter; }
    void Initialize(const ReadPageViewModelScope&) override { }

private:
    bool _requiresSeparatorAfter;
};

// One row of a fixed type.
class ReadPageViewModelProvider final : public ReadPageViewModelProviderBase {
public:
    // The flag is a request: FillProviders adds the separator only if Fill produced a row.
    ReadPageViewModelProvider(ReadPageViewModelType viewModelType, bool requiresSeparatorAfter = false)
        : ReadPageViewModelProviderBase(requiresSeparatorAfter), _viewModelType(viewModelType)
    {
    }
    void Fill(std::vector<ReadPageViewModel>& items, int episodeId) const override;

private:
    ReadPageViewModelType _viewModelType;
};

// One row of a fixed type while a condition holds.
class ReadPageViewModelConditionalProvider final : public ReadPageViewModelProviderBase {
public:
    ReadPageViewModelConditionalProvider(ReadPageViewModelType viewModelType,
                                         std::unique_ptr<IReadPageViewModelCondition> condition,
                                         bool requiresSeparatorAfter = false)
        : ReadPageViewModelProviderBase(requiresSeparatorAfter), _viewModelType(viewModelType),
          _condition(std::move(condition))
    {
    }
    void Initialize(const ReadPageViewModelScope& scope) override;
    // The condition is asked on every Fill, so the row can appear or vanish between reloads.
    void Fill(std::vector<ReadPageViewModel>& items, int episodeId) const override;

private:
    ReadPageViewModelType _viewModelType;
    // Owned; with null the row is never added.
    std::unique_ptr<IReadPageViewModelCondition> _condition;
};

// The nested providers' rows for every loaded episode, in reading order; for novels, when
// asked, a separator row opens every episode after the first.
class ReadPageEpisodeViewModelProvider final : public ReadPageViewModelProviderBase {
public:
    // insertSeparatorBetweenEpisodesForNovels has no effect on comics. requiresSeparatorAfter
    // applies once, after the whole block of episodes, not after each.
    ReadPageEpisodeViewModelProvider(ReadPageViewModelProviders providers, bool insertSeparatorBetweenEpisodesForNovels,
                                     bool requiresSeparatorAfter = false)
        : ReadPageViewModelProviderBase(requiresSeparatorAfter), _providers(std::move(providers)),
          _insertSeparatorBetweenEpisodesForNovels(insertSeparatorBetweenEpisodesForNovels)
    {
    }
    void Initialize(const ReadPageViewModelScope& scope) override;
    // Ignores episodeId and hands each nested provider the id of the episode being listed.
    void Fill(std::vector<ReadPageViewModel>& items, int episodeId) const override;

private:
    ReadPageViewModelProviders _providers;
    bool _insertSeparatorBetweenEpisodesForNovels;
    // Not owned. The loaded episodes are read through it on each Fill, so it must outlive the
    // provider.
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
};

// A comic episode's slice rows.
class ReadPageSliceViewModelProvider final : public ReadPageViewModelProviderBase {
public:
    explicit ReadPageSliceViewModelProvider(bool requiresSeparatorAfter = false)
        : ReadPageViewModelProviderBase(requiresSeparatorAfter)
    {
    }
    void Initialize(const ReadPageViewModelScope& scope) override;
    // Content indices run from 0 to the item count minus 1; a count of 0 adds no rows.
    void Fill(std::vector<ReadPageViewModel>& items, int episodeId) const override;

private:
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    // Not owned; set together with _toonResourceWrapper in Initialize.
    IReadPageRequestController* _requestController = nullptr;
};

// A novel episode's paragraph rows, framed by one separator row above and below.
class ReadPageParagraphViewModelProvider final : public ReadPageViewModelProviderBase {
public:
    explicit ReadPageParagraphViewModelProvider(bool requiresSeparatorAfter = false)
        : ReadPageViewModelProviderBase(requiresSeparatorAfter)
    {
    }
    void Initialize(const ReadPageViewModelScope& scope) override;
    // A count of 2 gives four rows: separator, paragraphs 0 and 1, separator.
    void Fill(std::vector<ReadPageViewModel>& items, int episodeId) const override;

private:
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    IReadPageRequestController* _requestController = nullptr;
};

// The next-episode button under an episode while the following episode is not in the list.
class ReadPageNextEpisodeButtonViewModelProvider final : public ReadPageViewModelProviderBase {
public:
    static constexpr std::string_view LogChannel = "ReadPageNextEpisodeButtonViewModelProvider";
    explicit ReadPageNextEpisodeButtonViewModelProvider(bool requiresSeparatorAfter = false)
        : ReadPageViewModelProviderBase(requiresSeparatorAfter)
    {
    }
    void Initialize(const ReadPageViewModelScope& scope) override;
    // An episodeId the wrapper does not know is logged and adds no row; an episode with none after
    // it adds no row and logs nothing.
    void Fill(std::vector<ReadPageViewModel>& items, int episodeId) const override;

private:
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
};

} // namespace Orvane::Reader
