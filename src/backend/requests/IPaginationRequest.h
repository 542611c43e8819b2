#pragma once

#include "src/backend/requests/ClientRequest.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Orvane::Protocol {

// A request for one page of a paged list. One object serves every page: the paged loader
// writes `page` before each send. Where the two pairs stand among a request's other pairs
// is the request class's business (PageParameter, PerPageParameter).
template <class TResponse, class TItem>
class IPaginationRequest : public ClientRequest<TResponse> {
public:
    using ItemType = TItem;

    // 1-based page number, sent as "page".
    std::optional<std::int32_t> page;
    // Page size, sent as "per_page"; without a value the server's default applies.
    std::optional<std::int32_t> perPage;

protected:
    IPaginationRequest() = default;

    UrlParameter PageParameter() const { return {"page", Decimal(page)}; }
    UrlParameter PerPageParameter() const { return {"per_page", Decimal(perPage)}; }

private:
    static std::optional<std::string> Decimal(const std::optional<std::int32_t>& value)
    {
        return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
    }
};

} // namespace Orvane::Protocol
