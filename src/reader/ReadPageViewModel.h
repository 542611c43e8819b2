/*
 * Defines the rows of the reader's list as small values made of a type, an episode id and a
 * content index. A row holds nothing beyond that identity, so comparing rows is comparing ids. The
 * hash at the end lets the same identity serve as a key in unordered containers.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "src/backend/records/ToonResource.h"

namespace Orvane::Reader {

enum class ReadPageViewModelType : std::int32_t {
    PageSlice = 0,
    EndMessage = 1,
    Separator = 2,
    YouMayAlsoLike = 3,
    FreeCoins = 4,
    FooterButtons = 5,
    NextEpisode = 6,
    NextToon = 7,
    NextEpisodeButton = 8,
    SafeAreaIndent = 9,
    EpisodeTitle = 10,
    PreviousEpisodeButton = 11,
    SeparatorLine = 12,
    Paragraph = 13,
};

// A row's identity: the three values themselves, so two different rows never share one.
struct ReadPageViewModelId {
    ReadPageViewModelType type = ReadPageViewModelType::PageSlice;
    int episodeId = 0;
    int contentIndex = 0;

    bool operator==(const ReadPageViewModelId&) const = default;
};

// One row of the reader's list.
class ReadPageViewModel {
public:
    constexpr ReadPageViewModel(ReadPageViewModelType type, int episodeId, int contentIndex)
        : _id{type, episodeId, contentIndex}
    {
    }

    // Gives the id a row with these values would have, so a row can be looked up without building
    // one.
    static constexpr ReadPageViewModelId GenerateId(ReadPageViewModelType type, int episodeId, int contentIndex)
    {
        return {type, episodeId, contentIndex};
    }

    const ReadPageViewModelId& Id() const { return _id; }
    ReadPageViewModelType Type() const { return _id.type; }
    int EpisodeId() const { return _id.episodeId; }
    int ContentIndex() const { return _id.contentIndex; }
    bool IsContent() const { return IsContentType(_id.type); }

    static constexpr bool IsContentType(ReadPageViewModelType type)
    {
        return type == ReadPageViewModelType::PageSlice || type == ReadPageViewModelType::Paragraph;
    }

    bool operator==(const ReadPageViewModel&) const = default;

private:
    ReadPageViewModelId _id;
};

// The content row type of a title: slices for comics, paragraphs for novels.
ReadPageViewModelType GetContentViewModelType(const Protocol::ToonResource& toonResource);

} // namespace Orvane::Reader

// Equality still decides whether two ids match, so a hash collision costs time but never merges
// rows.
template <>
struct std::hash<Orvane::Reader::ReadPageViewModelId> {
    std::size_t operator()(const Orvane::Reader::ReadPageViewModelId& id) const noexcept
    {
        std::size_t h = static_cast<std::size_t>(id.type);
        // Multiplying before each XOR makes the field order matter. A Paragraph (13) of episode 2
        // gives 13 * 1000003 ^ 2 = 13000037 at this step. The cast to unsigned keeps a negative id
        // from sign-extending across a wider size_t.
        h = h * 1'000'003u ^ static_cast<std::size_t>(static_cast<unsigned>(id.episodeId));
        h = h * 1'000'003u ^ static_cast<std::size_t>(static_cast<unsigned>(id.contentIndex));
        return h;
    }
};
