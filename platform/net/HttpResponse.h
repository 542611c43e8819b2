#pragma once

#include "platform/net/HttpHeaders.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

enum class HttpResult {
    Success, // a complete response arrived (any status)
    ConnectionError, // refused, reset, dropped, DNS or TLS failure
    TimedOut, // connect or request time-out
    Aborted, // cancelled or the client shut down
    TooLarge, // the decoded answer passed the client's size limit
    FileError, // the file a download streams to could not be written
};

// What came back for one request. With no response (refused, reset, dropped connection,
// time-out, cancellation, an answer over the size limit) status is 0, headers and body are
// empty and error says why. A download to a file leaves body empty on success.
struct HttpResponse {
    static constexpr long NoStatus = 0;

    long status = NoStatus;
    // The reason phrase of the status line ("Not Found"); empty when the server sent none.
    std::string statusMessage;
    HttpHeaders headers;
    std::vector<std::uint8_t> body;
    HttpResult result = HttpResult::ConnectionError;
    std::string error;
    // The URL that answered, after redirects.
    std::string effectiveUrl;
    bool fromCache = false;

    bool HasResponse() const { return result == HttpResult::Success && status != NoStatus; }
    bool IsSuccessStatus() const { return status >= 200 && status <= 299; }
    std::string BodyText() const { return std::string(body.begin(), body.end()); }
};

} // namespace Platform
