/*
 * Ends a recorded call with a NetworkException carrying the given status; an index with no
 * recorded call throws std::out_of_range.
 */
#include "src/backend/requests/FakeGameClient_testsupport.h"

#include "src/backend/client/NetworkException.h"

namespace Orvane::Testing {

void FakeGameClient::Fail(std::size_t index, int status, std::string message)
{
    calls.at(index).source.TrySetException(
        std::make_exception_ptr(Network::NetworkException(status, std::move(message))));
}

} // namespace Orvane::Testing
