#pragma once

#include <chrono>
#include <cstddef>

namespace Quillora::DevServer {

// What one connection may take of the server, so that no client, slow or hostile, keeps the
// others waiting.
struct ConnectionLimits {
    // Requests served at the same time. A connection gets a worker only once it has sent
    // something, so idle connections never take one.
    std::size_t workers = 64;
    // Connections waiting for their first byte, or for their peer to close after the answer.
    std::size_t waiting = 4096;
    // A connection that sends nothing for this long is closed.
    std::chrono::milliseconds idle{10000};
    // The whole request, head and body, must arrive within this time of its first byte.
    std::chrono::milliseconds request{10000};
    // The whole answer must have left within this time of its first byte.
    std::chrono::milliseconds response{30000};
    // After the answer, what the peer still sends is read and dropped for at most this long,
    // so that it reads the answer instead of a reset.
    std::chrono::milliseconds linger{2000};
    // Request line and headers.
    std::size_t headBytes = std::size_t{64} * 1024;
    // The body without its chunked framing.
    std::size_t bodyBytes = 1 << 20;
};

} // namespace Quillora::DevServer
