/*
 * Maps the blocks answer from JSON and presents its eight differently typed lists as one sequence.
 * A walk hands out each block as the common BlockResponseData<>, while code that needs the typed
 * data of one kind reads the lists in Data directly. EnumerateBlockResponses gives the sequence a
 * share of the data, and the iterators point into that data without owning it.
 */
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string_view>

#include "src/backend/records/BlockResponseData.h"
#include "src/backend/records/ConfigurableToonsResponseData.h"
#include "src/backend/records/ConfigurableToonsResponseDataTypeSuffix.h"
#include "src/backend/records/GenresResponseData.h"
#include "src/backend/records/OffersResponseData.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/SearchResponseData.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// The home-feed blocks by kind.
struct GetBlocksResponse {
    struct Data {
        RecordList<BlockResponseData<ConfigurableToonsResponseData>> carousel;
        RecordList<BlockResponseData<ConfigurableToonsResponseDataTypeSuffix>> editorsChoice;
        RecordList<BlockResponseData<ConfigurableToonsResponseDataTypeSuffix>> editorsChoiceV2;
        RecordList<BlockResponseData<GenresResponseData>> genres;
        RecordList<BlockResponseData<OffersResponseData>> offers;
        RecordList<BlockResponseData<ConfigurableToonsResponseData>> ranking;
        RecordList<BlockResponseData<SearchResponseData>> search;
        RecordList<BlockResponseData<ConfigurableToonsResponseData>> spotlight;

        static constexpr auto JsonFields()
        {
            return Json::Fields(
                Json::Field(&Data::carousel, "carousel"), Json::Field(&Data::editorsChoice, "editors_choice"),
                Json::Field(&Data::editorsChoiceV2, "editors_choice_v2"), Json::Field(&Data::genres, "genres"),
                Json::Field(&Data::offers, "offers"), Json::Field(&Data::ranking, "ranking"),
                Json::Field(&Data::search, "search"), Json::Field(&Data::spotlight, "spotlight"));
        }
    };

    // Every block of every list, lists in declaration order, read while walked; missing lists
    // and null entries are skipped.
    class BlockSequence {
    public:
        // A single-pass iterator whose place is a list number plus an index in that list.
        // Dereferencing refers to a member of the iterator itself, so the reference is good only
        // until the iterator moves or dies; copy the pointer to keep a block.
        class iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = std::shared_ptr<BlockResponseData<>>;
            using difference_type = std::ptrdiff_t;
            using pointer = const value_type*;
            using reference = const value_type&;

            iterator() = default;
            reference operator*() const { return _current; }
            pointer operator->() const { return &_current; }
            iterator& operator++();
            iterator operator++(int)
            {
                iterator copy = *this;
                ++*this;
                return copy;
            }
            // Compares the place only, not _current, so an end iterator needs no block to be
            // equal.
            bool operator==(const iterator& other) const
            {
                return _data == other._data && _list == other._list && _index == other._index;
            }

        private:
            friend class BlockSequence;
            iterator(const Data* data, std::size_t list, std::size_t index);
            void SettleOnBlock();

            // Not owned: the BlockSequence, or another holder of the data, must outlive the
            // iterator.
            const Data* _data = nullptr;
            std::size_t _list = 0;
            std::size_t _index = 0;
            // The lists hold pointers to different block types, so operator* cannot refer to a
            // list element; the converted pointer is kept here instead.
            value_type _current;
        };

        explicit BlockSequence(std::shared_ptr<const Data> data) : _data(std::move(data)) { }
        iterator begin() const;
        iterator end() const;

    private:
        std::shared_ptr<const Data> _data;
    };

    // Null when the body has no "data" or a null one; a walk is then empty.
    std::shared_ptr<Data> data;

    // The sequence shares ownership, so it stays usable after this response is gone. A range-for
    // over the returned temporary keeps it alive for the whole loop.
    BlockSequence EnumerateBlockResponses() const { return BlockSequence(data); }
    // The earliest block in walk order whose slug is exactly `slug`; null when none is.
    std::shared_ptr<BlockResponseData<>> GetBlockBySlug(std::string_view slug) const;

    static constexpr auto JsonFields() { return Json::Fields(Json::Field(&GetBlocksResponse::data, "data")); }
};

} // namespace Orvane::Protocol
