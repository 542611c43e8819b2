#pragma once

#include "src/backend/records/PaginationMeta.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Protocol {

// What the paged loader does not need to know its item type for.
class MultipageRequestBase {
public:
    static constexpr std::string_view LogChannel = "MultipageRequest";
    // Restarts in a row for the same server-side cause before a page counts as failed.
    static constexpr int MaxRepeatedResets = 3;

    // Pages of a list; no pages for a page size that is not positive.
    static int PageCount(int total, int perPage);

    // Why a page's figures cannot be trusted, or nothing when they can. The page sits at
    // pageIndex (0-based) and holds itemCount items.
    static std::optional<std::string> FindInconsistency(const PaginationMeta* meta, int pageIndex,
                                                        std::size_t itemCount);

    // The error line of a failed page, by the kind of failure.
    static void LogPageFailure(int pageIndex, std::string_view requestType, const std::exception_ptr& failure);

protected:
    MultipageRequestBase() = default;
};

} // namespace Orvane::Protocol
