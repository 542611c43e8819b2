#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/records/responses/GetBlocksResponse.h"

namespace Orvane::Discovery {

// A server-driven view of the home feed. It finds its own block in the answer by slug; false
// means it has nothing to show and is destroyed.
class HomeTabBlock : public Platform::Component {
public:
    virtual bool SetData(const std::shared_ptr<Protocol::GetBlocksResponse>& blocksResponse, const std::string& slug,
                         Protocol::ToonTypeFlags contentType) = 0;
};

// The one block of `list` with the slug, or null (no list, or none with it).
template <class TBlock>
std::shared_ptr<TBlock> FindBlockBySlug(const Protocol::RecordList<TBlock>& list, std::string_view slug)
{
    if (!list)
        return nullptr;
    for (const auto& block : *list)
        if (block && block->slug == slug)
            return block;
    return nullptr;
}

} // namespace Orvane::Discovery
