#pragma once

#include "platform/net/HttpHeaders.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// One part of a multipart/form-data body: a plain field, or a file when fileName is set.
struct HttpFormPart {
    std::string name;
    std::vector<std::uint8_t> data;
    std::string fileName;
    std::string contentType;

    static HttpFormPart Field(std::string name, std::string_view value);
    static HttpFormPart File(std::string name, std::string fileName, std::vector<std::uint8_t> data,
                             std::string contentType = "application/octet-stream");
};

// How far the body of an answer has arrived, updated on the main thread as it comes in.
struct HttpTransferProgress {
    std::uint64_t received = 0;
    // The length the answer announced; 0 while unknown or when it named none.
    std::uint64_t expected = 0;
};

enum class HttpCachePolicy {
    // Always from the network, nothing stored.
    NoCache,
    // GET only: a cached response is returned without a request; a 2xx answer is stored.
    UseCache,
};

struct HttpRequest {
    std::string method = "GET"; // GET, POST, PUT, PATCH, DELETE, HEAD
    std::string url;
    HttpHeaders headers;
    // Headers the transfer would add by itself ("Accept") that this request must not carry.
    std::vector<std::string> omittedHeaders;
    // Sent as given; ignored when formParts is not empty.
    std::vector<std::uint8_t> body;
    // Non-empty: the body is multipart/form-data built by the client.
    std::vector<HttpFormPart> formParts;
    // Per-request overrides of the process-wide time-outs.
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> requestTimeout;
    HttpCachePolicy cachePolicy = HttpCachePolicy::NoCache;
    // Non-empty: a 2xx answer's body streams to this file (through a temporary file beside it
    // that replaces it only when the whole body arrived) instead of into the response; other
    // answers keep their body in the response. Never cached.
    std::filesystem::path downloadFile;
    // When set, follows the arrival of the body.
    std::shared_ptr<HttpTransferProgress> progress;
    // Per-request override of the client's largest answer kept in memory; an answer that
    // announces more is refused before its body is read.
    std::optional<std::uint64_t> maxAnswerBytes;

    void SetBodyText(std::string_view text) { body.assign(text.begin(), text.end()); }

    static HttpRequest Get(std::string url);
    static HttpRequest Post(std::string url, std::string_view body, std::string contentType);
};

} // namespace Platform
