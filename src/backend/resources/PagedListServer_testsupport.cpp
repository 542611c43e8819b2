/*
 * Answers GET requests for one path with a page cut from a list that is built anew for each
 * successful request. The handler first records the request and reads the status under the mutex,
 * then either answers with the failure status or pages the list into "data" and "meta". Tests set
 * the status and read the records from outside the handler, so both go through the same mutex.
 */
#include "src/backend/resources/PagedListServer_testsupport.h"

#include <algorithm>

namespace Orvane::Testing {

PagedListServer::PagedListServer() = default;

void PagedListServer::Serve(const std::string& path,
                            std::function<std::vector<nlohmann::json>(const std::string& locale)> items,
                            int defaultPerPage)
{
    _server.Routes().Get(path, [this, items, defaultPerPage](const httplib::Request& req, httplib::Response& res) {
        Asked asked{req.path, req.get_param_value("page"), req.get_param_value("per_page"),
                    req.get_header_value("X-Locale")};
        int status = 200;
        {
            std::lock_guard lock(_mutex);
            // Recorded before the status is looked at, so requests that are answered with a
            // failure count too.
            _asked.push_back(asked);
            status = _status;
        }
        if (status != 200) {
            res.status = status;
            res.set_content(R"({"message":"down"})", "application/json");
            return;
        }
        const std::vector<nlohmann::json> list = items(asked.locale);
        const int page = asked.page.empty() ? 1 : std::stoi(asked.page);
        const int perPage = asked.perPage.empty() ? defaultPerPage : std::stoi(asked.perPage);
        const int total = static_cast<int>(list.size());
        nlohmann::json data = nlohmann::json::array();
        // Pages count from 1: with 250 items and 100 per page, page 3 starts at 200, the loop
        // stops at 250 and last_page is (250 + 99) / 100 = 3. A page past the end gives an empty
        // array and leaves from and to null.
        const int first = (page - 1) * perPage;
        for (int i = first; i < std::min(total, first + perPage); ++i)
            data.push_back(list[static_cast<std::size_t>(i)]);
        nlohmann::json meta = {{"current_page", page}, {"per_page", perPage},
                               {"total", total},       {"last_page", std::max(1, (total + perPage - 1) / perPage)},
                               {"from", nullptr},      {"to", nullptr}};
        if (!data.empty()) {
            meta["from"] = first + 1;
            meta["to"] = first + static_cast<int>(data.size());
        }
        res.set_content(nlohmann::json{{"data", data}, {"links", nlohmann::json::object()}, {"meta", meta}}.dump(),
                        "application/json");
    });
    _server.Start();
}

void PagedListServer::SetStatus(int status)
{
    std::lock_guard lock(_mutex);
    _status = status;
}

std::vector<PagedListServer::Asked> PagedListServer::AskedFor() const
{
    std::lock_guard lock(_mutex);
    return _asked;
}

} // namespace Orvane::Testing
