/*
 * Presents the response's eight block lists as one sequence. Lists holds a count and an access
 * function for each list; the iterator walks that table, skipping empty lists and null blocks, and
 * the slug search runs on top of it.
 */
#include "src/backend/records/responses/GetBlocksResponse.h"

#include <array>

namespace Orvane::Protocol {

namespace {

using Data = GetBlocksResponse::Data;
using Block = std::shared_ptr<BlockResponseData<>>;

struct ListAccess {
    std::size_t (*count)(const Data&);
    // Needs an index below count, because it dereferences the list without a null check; count
    // gives 0 for a null list.
    Block (*at)(const Data&, std::size_t);
};

// Takes the member pointer as a template argument, so the lambdas capture nothing and convert to
// the plain function pointers in ListAccess.
template <auto Member>
constexpr ListAccess AccessTo()
{
    return {[](const Data& data) -> std::size_t {
                const auto& list = data.*Member;
                return list ? list->size() : 0;
            },
            [](const Data& data, std::size_t index) -> Block { return (*(data.*Member))[index]; }};
}

// The walk order of the lists.
constexpr std::array<ListAccess, 8> Lists{
    AccessTo<&Data::carousel>(), AccessTo<&Data::editorsChoice>(), AccessTo<&Data::editorsChoiceV2>(),
    AccessTo<&Data::genres>(),   AccessTo<&Data::offers>(),        AccessTo<&Data::ranking>(),
    AccessTo<&Data::search>(),   AccessTo<&Data::spotlight>(),
};

} // namespace

GetBlocksResponse::BlockSequence::iterator::iterator(const Data* data, std::size_t list, std::size_t index)
    : _data(data), _list(list), _index(index)
{
    SettleOnBlock();
}

void GetBlocksResponse::BlockSequence::iterator::SettleOnBlock()
{
    _current = nullptr;
    // With a null carousel and editorsChoice holding {null, A}, the walk goes from list 0, index 0
    // to list 1, index 0, then to index 1, and stops at A.
    while (_data && _list < Lists.size()) {
        if (_index < Lists[_list].count(*_data)) {
            _current = Lists[_list].at(*_data, _index);
            if (_current)
                return;
            ++_index;
        } else {
            ++_list;
            _index = 0;
        }
    }
    // Past the end every iterator is the same.
    _data = nullptr;
    _list = 0;
    _index = 0;
}

GetBlocksResponse::BlockSequence::iterator& GetBlocksResponse::BlockSequence::iterator::operator++()
{
    // At the end _data is null, so SettleOnBlock skips its loop and its reset undoes this step.
    ++_index;
    SettleOnBlock();
    return *this;
}

GetBlocksResponse::BlockSequence::iterator GetBlocksResponse::BlockSequence::begin() const
{
    return iterator(_data.get(), 0, 0);
}

GetBlocksResponse::BlockSequence::iterator GetBlocksResponse::BlockSequence::end() const
{
    return iterator();
}

std::shared_ptr<BlockResponseData<>> GetBlocksResponse::GetBlockBySlug(std::string_view slug) const
{
    // The first match in list order wins. Null blocks are skipped by the iterator, so block->slug
    // needs no check here.
    for (const auto& block : EnumerateBlockResponses()) {
        if (block->slug == slug)
            return block;
    }
    return nullptr;
}

} // namespace Orvane::Protocol
