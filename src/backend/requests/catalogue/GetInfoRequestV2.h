/*
 * Declares the GET for account info, where `includeFlags` is the one setting this class adds to
 * its base.
 */
#pragma once

#include "src/backend/records/AccountIncludeFlags.h"
#include "src/backend/records/responses/GetInfoResponseV2.h"
#include "src/backend/requests/ClientRequest.h"

namespace Orvane::Protocol {

// The signed-in account's info.
class GetInfoRequestV2 final : public ClientRequest<GetInfoResponseV2> {
public:
    GetInfoRequestV2();

    // Value-initialized, so no flag is set until the caller sets one.
    AccountIncludeFlags includeFlags{};

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
