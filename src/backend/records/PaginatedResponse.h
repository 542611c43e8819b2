#pragma once

#include <memory>

#include "src/backend/records/Links.h"
#include "src/backend/records/PaginationMeta.h"
#include "src/backend/records/RecordList.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// One page of a paged list: its items in server order, the page links and the paging figures.
// A missing member leaves `data` without value and `links` or `meta` null.
template <class TItem>
struct PaginatedResponse {
    using Item = TItem;

    RecordList<TItem> data;
    std::shared_ptr<Links> links;
    std::shared_ptr<PaginationMeta> meta;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&PaginatedResponse::data, "data"),
                            Json::Field(&PaginatedResponse::links, "links"),
                            Json::Field(&PaginatedResponse::meta, "meta"));
    }
};

} // namespace Orvane::Protocol
