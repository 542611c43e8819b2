#include "devserver/HttpHelpers.h"

#include <charconv>
#include <chrono>

namespace Quillora::DevServer {

void HttpHelpers::SendJson(httplib::Response& res, const nlohmann::json& body, int status)
{
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void HttpHelpers::SendError(httplib::Response& res, int status, const std::string& message)
{
    SendJson(res, nlohmann::json{{"message", message}}, status);
}

std::optional<std::string> HttpHelpers::Param(const httplib::Request& req, const std::string& name)
{
    if (!req.has_param(name.c_str()))
        return std::nullopt;
    std::string value = req.get_param_value(name.c_str());
    if (value.empty())
        return std::nullopt;
    return value;
}

std::vector<std::string> HttpHelpers::Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::vector<std::string> HttpHelpers::ListParam(const httplib::Request& req, const std::string& name)
{
    auto value = Param(req, name);
    return value ? Split(*value, ',') : std::vector<std::string>{};
}

static std::optional<int64_t> ParseInt(std::string_view text)
{
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::vector<int> HttpHelpers::IntListParam(const httplib::Request& req, const std::string& name)
{
    std::vector<int> ids;
    for (const auto& part : ListParam(req, name)) {
        auto value = ParseInt(part);
        if (!value || *value < INT32_MIN || *value > INT32_MAX)
            throw ApiError(400, "The " + name + " filter must hold integers, got '" + part + "'.");
        ids.push_back(static_cast<int>(*value));
    }
    return ids;
}

std::optional<int64_t> HttpHelpers::IntParam(const httplib::Request& req, const std::string& name)
{
    auto text = Param(req, name);
    if (!text)
        return std::nullopt;
    auto value = ParseInt(*text);
    if (!value)
        throw ApiError(400, "The " + name + " parameter must be an integer, got '" + *text + "'.");
    return value;
}

int HttpHelpers::PathInt(const httplib::Request& req, size_t index, const char* what)
{
    auto value = ParseInt(req.matches[index].str());
    if (!value || *value < 0 || *value > INT32_MAX)
        throw ApiError(404, std::string("Unknown ") + what + ".");
    return static_cast<int>(*value);
}

void HttpHelpers::RequireKnownParams(const httplib::Request& req, std::initializer_list<std::string_view> allowed)
{
    for (const auto& [name, value] : req.params) {
        bool known = false;
        for (auto a : allowed)
            known = known || a == name;
        if (!known)
            throw ApiError(400, "Unknown query parameter '" + name + "'.");
    }
}

std::vector<std::string> HttpHelpers::CheckedList(const httplib::Request& req, const std::string& name,
                                                  std::initializer_list<std::string_view> allowed)
{
    auto values = ListParam(req, name);
    for (const auto& v : values) {
        bool known = false;
        for (auto a : allowed)
            known = known || a == v;
        if (!known)
            throw ApiError(400, "Requested " + name + " '" + v + "' is not allowed.");
    }
    return values;
}

bool HttpHelpers::Contains(const std::vector<std::string>& list, std::string_view value)
{
    for (const auto& item : list)
        if (item == value)
            return true;
    return false;
}

bool HttpHelpers::GlobMatch(std::string_view pattern, std::string_view text)
{
    // Iterative '*' matching with backtracking to the last star.
    size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

int64_t HttpHelpers::NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

PageWindow PageWindow::FromRequest(const httplib::Request& req, int defaultPerPage)
{
    PageWindow window;
    window.perPage = defaultPerPage;
    if (auto page = HttpHelpers::IntParam(req, "page")) {
        if (*page < 1 || *page > 1000000)
            throw ApiError(400, "The page parameter must be at least 1.");
        window.page = static_cast<int>(*page);
    }
    if (auto perPage = HttpHelpers::IntParam(req, "per_page")) {
        if (*perPage < 1 || *perPage > 100)
            throw ApiError(400, "The per_page parameter must be between 1 and 100.");
        window.perPage = static_cast<int>(*perPage);
    }
    return window;
}

static std::string PageUrl(const std::string& baseUrl, const httplib::Request& req, int page)
{
    std::string url = baseUrl + req.path + "?";
    for (const auto& [name, value] : req.params) {
        if (name == "page")
            continue;
        url += httplib::detail::encode_query_param(name) + "=" + httplib::detail::encode_query_param(value) + "&";
    }
    return url + "page=" + std::to_string(page);
}

nlohmann::json PageWindow::Render(size_t total, const std::function<nlohmann::json(size_t)>& item,
                                  const std::string& baseUrl, const httplib::Request& req) const
{
    const size_t first = static_cast<size_t>(page - 1) * static_cast<size_t>(perPage);
    const size_t last = std::min(total, first + static_cast<size_t>(perPage));
    nlohmann::json data = nlohmann::json::array();
    for (size_t i = first; i < last; ++i)
        data.push_back(item(i));
    const int lastPage = std::max<int>(1, static_cast<int>((total + perPage - 1) / perPage));

    nlohmann::json links{
        {"first", PageUrl(baseUrl, req, 1)},
        {"last", PageUrl(baseUrl, req, lastPage)},
        {"prev", page > 1 ? nlohmann::json(PageUrl(baseUrl, req, page - 1)) : nlohmann::json()},
        {"next", page < lastPage ? nlohmann::json(PageUrl(baseUrl, req, page + 1)) : nlohmann::json()}};
    nlohmann::json meta{{"current_page", page},
                        {"from", first < last ? nlohmann::json(first + 1) : nlohmann::json()},
                        {"last_page", lastPage},
                        {"per_page", perPage},
                        {"to", first < last ? nlohmann::json(last) : nlohmann::json()},
                        {"total", total},
                        {"path", baseUrl + req.path}};
    return nlohmann::json{{"data", std::move(data)}, {"links", std::move(links)}, {"meta", std::move(meta)}};
}

} // namespace Quillora::DevServer
