#pragma once

#include "src/backend/records/responses/CreateGhostResponseV2.h"
#include "src/backend/requests/ClientRequest.h"

#include <string>

namespace Orvane::Protocol {

// Creates the device's anonymous account; `ghostId` is the device id.
class CreateGhostRequestV2 final : public ClientRequest<CreateGhostResponseV2> {
public:
    explicit CreateGhostRequestV2(std::string ghostId);

    std::string ghostId;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
