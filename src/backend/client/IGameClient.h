#pragma once

#include "src/backend/client/INetworkClient.h"

namespace Orvane::Protocol {

// The content back end's client, asked for by type by requests and screens.
class IGameClient : public INetworkClient { };

} // namespace Orvane::Protocol
