/*
 * Declares the lookup of a single title: the id is fixed by the constructor, while the flag fields
 * stay open to the caller.
 */
#pragma once

#include "src/backend/records/ToonFieldsFlags.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/responses/GetToonByIdResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// One title by its id.
class GetToonByIdRequest final : public ClientRequest<GetToonByIdResponse> {
public:
    explicit GetToonByIdRequest(std::int32_t toon);

    // Both flag sets start at zero, with no bit set, and are read on each GetUrlParameters call,
    // so set them before sending.
    ToonIncludeFlags includeFlags{};
    ToonFieldsFlags fieldsFlags{};

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
