#pragma once

#include <optional>

#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// Where a page stands in its list; `from` and `to` are 1-based and absent on an empty page.
struct PaginationMeta {
    int currentPage = 0;
    std::optional<int> from;
    int lastPage = 0;
    int perPage = 0;
    std::optional<int> to;
    int total = 0;

    static constexpr auto JsonFields()
    {
        return Json::Fields(
            Json::Field(&PaginationMeta::currentPage, "current_page"), Json::Field(&PaginationMeta::from, "from"),
            Json::Field(&PaginationMeta::lastPage, "last_page"), Json::Field(&PaginationMeta::perPage, "per_page"),
            Json::Field(&PaginationMeta::to, "to"), Json::Field(&PaginationMeta::total, "total"));
    }
};

} // namespace Orvane::Protocol
