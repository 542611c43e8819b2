#pragma once

#include "platform/net/LoopbackServer_testsupport.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Orvane::Testing {

// A loopback content API that pages lists as the back end does ("page", "per_page", meta
// with from, to and total) and records what it was asked.
class PagedListServer {
public:
    struct Asked {
        std::string path;
        std::string page;
        std::string perPage;
        std::string locale;
    };

    PagedListServer();

    // Serves the list under the API path ("/api/v1/tags"), built per call from the request's
    // "X-Locale"; call once. A status other than 200 answers with that status and no list.
    void Serve(const std::string& path, std::function<std::vector<nlohmann::json>(const std::string& locale)> items,
               int defaultPerPage = 15);
    void SetStatus(int status);

    std::vector<Asked> AskedFor() const;
    std::string Root() const { return _server.Url(""); }

private:
    mutable std::mutex _mutex;
    int _status = 200;
    std::vector<Asked> _asked;
    Platform::Testing::LoopbackServer _server;
};

} // namespace Orvane::Testing
