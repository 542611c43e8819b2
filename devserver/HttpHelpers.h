#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/ApiError.h"
#include "devserver/JsonWriter.h"

namespace Quillora::DevServer {

// A JSON answer already written as text.
struct JsonText {
    std::string text;
};

// Small parsing and answering helpers shared by the route classes.
class HttpHelpers {
public:
    static void SendJson(httplib::Response& res, const nlohmann::json& body, int status = 200);
    static void SendJson(httplib::Response& res, JsonText body, int status = 200);
    static void SendError(httplib::Response& res, int status, const std::string& message);
    // Puts the answer's body on the wire as it stands: gzip at a fast level when it is text
    // worth compressing and the client accepts gzip, else unchanged. Every answer goes through
    // here, so httplib never compresses on its own (brotli at its slowest level for clients
    // that list "br").
    static void EncodeBody(const httplib::Request& req, httplib::Response& res);
    // Carries a `truncate` fault from before routing to the route's answer; never sent.
    static constexpr const char* TruncateHeader = "X-Devserver-Truncate";
    // Cuts the answer's body as a `truncate` fault asked; before EncodeBody.
    static void CutIfAsked(httplib::Response& res);
    // The pace a `bytes_per_second` fault asked for (0: none), taken off the answer's headers.
    static std::size_t TakePace(httplib::Response& res);
    // Writes a part of what is asked, as much as the pace allows in one slice of time.
    static bool WritePaced(httplib::DataSink& sink, const char* data, std::size_t length, std::size_t bytesPerSecond);
    static bool AcceptsGzip(const httplib::Request& req);
    // Carries a `bytes_per_second` fault from before routing to the sending of the body.
    static constexpr const char* PaceHeader = "X-Devserver-Pace";
    // Carries a `hold_after` fault ("<bytes> <release count when taken>") to the sending of the body.
    static constexpr const char* HoldAfterHeader = "X-Devserver-Hold-After";
    // After EncodeBody: once the first bytes a `hold_after` fault names are out, `wait` gets the
    // release count and returns when the rest may follow.
    static void HoldBodyIfAsked(httplib::Response& res, std::function<void(uint64_t)> wait);

    // A query parameter; absent and empty values both count as absent.
    static std::optional<std::string> Param(const httplib::Request& req, const std::string& name);
    static std::vector<std::string> ListParam(const httplib::Request& req, const std::string& name);
    static std::vector<int> IntListParam(const httplib::Request& req, const std::string& name);
    static std::optional<int64_t> IntParam(const httplib::Request& req, const std::string& name);
    static int PathInt(const httplib::Request& req, size_t index, const char* what);

    // Rejects query parameters outside `allowed` (strict, so a misspelled wire name fails loudly).
    static void RequireKnownParams(const httplib::Request& req, std::initializer_list<std::string_view> allowed);
    // Rejects include/fields values outside `allowed`; returns the requested ones.
    static std::vector<std::string> CheckedList(const httplib::Request& req, const std::string& name,
                                                std::initializer_list<std::string_view> allowed);

    static std::vector<std::string> Split(std::string_view text, char separator);
    static bool Contains(const std::vector<std::string>& list, std::string_view value);
    static bool GlobMatch(std::string_view pattern, std::string_view text);
    static int64_t NowSeconds();
};

// The paging window of a list request (1-based page, validated page size).
struct PageWindow {
    int page = 1;
    int perPage = 20;

    static PageWindow FromRequest(const httplib::Request& req, int defaultPerPage = 20);
    // "data", "links" and "meta" for this window of a list of `total` items; `item(out, i)`
    // writes the item at overall index i, only for the items inside the window.
    JsonText Write(size_t total, const std::function<void(JsonWriter& out, size_t i)>& item, const std::string& baseUrl,
                   const httplib::Request& req) const;
    // The same with items built as documents.
    JsonText Render(size_t total, const std::function<nlohmann::json(size_t)>& item, const std::string& baseUrl,
                    const httplib::Request& req) const;
};

} // namespace Quillora::DevServer
