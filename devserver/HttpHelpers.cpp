/*
 * Turns request parameters into checked values and sends answers that may be gzipped, cut short,
 * slowed or held midway. Param feeds the query readers: ListParam splits its result, IntParam and
 * IntListParam parse numbers from it, and bad input leaves as an ApiError with an HTTP status.
 * PageWindow takes its bounds from the query and writes one page of a list with its links. For
 * sending, CutIfAsked needs the body still as a string, EncodeBody then turns it into a content
 * provider, and HoldBodyIfAsked wraps that provider. Faults travel as response headers, erased
 * when read.
 */
#include "devserver/HttpHelpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <zlib.h>

namespace Quillora::DevServer {

void HttpHelpers::SendJson(httplib::Response& res, const nlohmann::json& body, int status)
{
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void HttpHelpers::SendJson(httplib::Response& res, JsonText body, int status)
{
    res.status = status;
    res.body = std::move(body.text);
    res.set_header("Content-Type", "application/json");
}

namespace {

// Below this the gzip framing eats most of what compression saves.
constexpr size_t MinCompressedSize = 1024;

bool IsCompressible(const std::string& contentType)
{
    const std::string type = contentType.substr(0, contentType.find(';'));
    return type.rfind("text/", 0) == 0 || type == "application/json" || type == "application/javascript" ||
           type == "application/xml" || type == "image/svg+xml" || type == "application/vnd.apple.mpegurl";
}

// One compressor per serving thread, reset between answers: setting one up costs more than
// compressing a page of titles.
class Deflater {
public:
    // Window bits of 15 + 16 ask zlib for gzip framing instead of its own. A failed setup only
    // leaves _ready false, so the error surfaces in Gzip, not while the thread_local is
    // constructed.
    Deflater()
    {
        // Level 1: a page of titles compresses in a fraction of a millisecond, to about a fifth.
        _ready = deflateInit2(&_stream, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater()
    {
        if (_ready)
            deflateEnd(&_stream);
    }
    // zlib's inner state points back at the z_stream it was set up with, so a copy would not work,
    // and both would free the same state.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    std::string Gzip(const std::string& data)
    {
        if (!_ready || deflateReset(&_stream) != Z_OK)
            throw std::runtime_error("gzip is unavailable");
        // deflateBound is asked after the setup, so it counts the gzip framing; a buffer of that
        // size lets one deflate call with Z_FINISH take the whole input. Anything but Z_STREAM_END
        // then counts as failure.
        std::string out(deflateBound(&_stream, static_cast<uLong>(data.size())), '\0');
        _stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        _stream.avail_in = static_cast<uInt>(data.size());
        _stream.next_out = reinterpret_cast<Bytef*>(out.data());
        _stream.avail_out = static_cast<uInt>(out.size());
        const int result = deflate(&_stream, Z_FINISH);
        out.resize(_stream.total_out);
        if (result != Z_STREAM_END)
            throw std::runtime_error("gzip failed");
        return out;
    }

private:
    z_stream _stream{};
    bool _ready = false;
};

std::string Gzip(const std::string& data)
{
    thread_local Deflater deflater;
    return deflater.Gzip(data);
}

// Lower case, without surrounding blanks.
std::string Token(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    std::string token = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    std::transform(token.begin(), token.end(), token.begin(), [](unsigned char c) { return std::tolower(c); });
    return token;
}

} // namespace

// The first item named gzip decides. "br, gzip;q=0.5" gives true and "gzip;q=0" false; a missing
// header splits into nothing and gives false, and a bare "*" is not taken as gzip.
bool HttpHelpers::AcceptsGzip(const httplib::Request& req)
{
    for (const std::string& item : Split(req.get_header_value("Accept-Encoding"), ',')) {
        const std::vector<std::string> parts = Split(item, ';');
        if (parts.empty() || Token(parts[0]) != "gzip")
            continue;
        // "gzip;q=0" refuses it.
        const bool refused = std::any_of(parts.begin() + 1, parts.end(), [](const std::string& p) {
            const std::string value = Token(p);
            return value.rfind("q=", 0) == 0 && std::strtod(value.c_str() + 2, nullptr) <= 0;
        });
        return !refused;
    }
    return false;
}

void HttpHelpers::EncodeBody(const httplib::Request& req, httplib::Response& res)
{
    if (res.body.empty())
        return; // nothing to compress: empty answers and the streamed ones
    const std::string type = res.get_header_value("Content-Type");
    // The provider runs after this method has returned, so it shares ownership of the bytes;
    // copies of the function then hold the same string.
    auto body = std::make_shared<std::string>(std::move(res.body));
    res.body.clear();
    if (body->size() >= MinCompressedSize && IsCompressible(type)) {
        // Set even when this client gets plain bytes: a cache must know that the answer depends on
        // Accept-Encoding.
        res.set_header("Vary", "Accept-Encoding");
        if (AcceptsGzip(req)) {
            *body = Gzip(*body);
            res.set_header("Content-Encoding", "gzip");
        }
    }
    // set_content_provider adds the type itself, and httplib's headers can hold a name twice, so
    // the old entry goes first.
    res.headers.erase("Content-Type");
    const std::size_t pace = TakePace(res);
    // A body of known length from a provider is sent as it is.
    res.set_content_provider(body->size(), type, [body, pace](size_t offset, size_t length, httplib::DataSink& sink) {
        return pace > 0 ? WritePaced(sink, body->data() + offset, length, pace)
                        : sink.write(body->data() + offset, length);
    });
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

// Empty parts are dropped: "a,,b," gives "a" and "b", and an empty text gives no parts. Blanks
// around a part stay, which is why AcceptsGzip runs Token on them.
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

// The whole text must be one decimal number: "12a" stops at 'a' and fails, as do blanks, a leading
// '+' and values beyond int64_t. A leading '-' is accepted, so a caller that needs a range checks
// it itself.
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
        // Checked on the 64-bit value, before the narrowing cast could change it: 3000000000
        // parses but is refused here. "1,,2" passes, since Split has dropped the empty part.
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
    // Group 0 of matches is the whole match, so captures start at index 1. A bad number gives 404,
    // not 400, since it is part of the resource's address.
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
    // Order and repeats of the request are kept; an absent parameter gives an empty list, which
    // passes.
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

// The whole text must match, and '*' stands for any run, also an empty one. For "*ab" on "aab" the
// first try takes 'a' and fails on the second 'a'; the star then swallows one character, and "ab"
// matches from index 1.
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
    // The text is used up, so stars left in the pattern match the empty rest, while any other
    // character makes the match fail.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

int64_t HttpHelpers::NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Values out of range are refused, not clamped: per_page=101 throws a 400. Both checks run on 64
// bits before the cast to int. defaultPerPage is taken unchecked, so callers must pass at least 1,
// as Write divides by it.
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

// Keeps filters and page size in the link and puts page last, once: a request with per_page=10 and
// page=3 gives "?per_page=10&page=4" for page 4.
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

JsonText PageWindow::Write(size_t total, const std::function<void(JsonWriter& out, size_t i)>& item,
                           const std::string& baseUrl, const httplib::Request& req) const
{
    // With total 45, 20 per page and page 3, first is 40, last is 45 and lastPage is (45 + 19) /
    // 20 = 3, so "from" is 41 and "to" is 45. On page 5 first is 80, beyond last, so no item is
    // written and both are null.
    const size_t first = static_cast<size_t>(page - 1) * static_cast<size_t>(perPage);
    const size_t last = std::min(total, first + static_cast<size_t>(perPage));
    const int lastPage = std::max<int>(1, static_cast<int>((total + perPage - 1) / perPage));

    JsonText text;
    // A title with covers and tags is about 2.3 kB.
    text.text.reserve(4096 + (first < last ? last - first : 0) * 2560);
    JsonWriter out(text.text);
    out.BeginObject();
    // Keys go in ascending byte order here and in the objects below, as JsonWriter::Key throws
    // otherwise; a new key has to be put in its sorted place.
    out.Key("data").BeginArray();
    for (size_t i = first; i < last; ++i)
        item(out, i);
    out.EndArray();
    out.Key("links").BeginObject();
    out.Key("first").String(PageUrl(baseUrl, req, 1));
    out.Key("last").String(PageUrl(baseUrl, req, lastPage));
    if (page < lastPage)
        out.Key("next").String(PageUrl(baseUrl, req, page + 1));
    else
        out.Key("next").Null();
    if (page > 1)
        out.Key("prev").String(PageUrl(baseUrl, req, page - 1));
    else
        out.Key("prev").Null();
    out.EndObject();
    out.Key("meta").BeginObject();
    out.Key("current_page").Int(page);
    if (first < last)
        out.Key("from").Int(static_cast<int64_t>(first + 1));
    else
        out.Key("from").Null();
    out.Key("last_page").Int(lastPage);
    out.Key("path").String(baseUrl + req.path);
    out.Key("per_page").Int(perPage);
    if (first < last)
        out.Key("to").Int(static_cast<int64_t>(last));
    else
        out.Key("to").Null();
    out.Key("total").Int(static_cast<int64_t>(total));
    out.EndObject();
    out.EndObject();
    return text;
}

JsonText PageWindow::Render(size_t total, const std::function<nlohmann::json(size_t)>& item, const std::string& baseUrl,
                            const httplib::Request& req) const
{
    return Write(
        total, [&](JsonWriter& out, size_t i) { out.Json(item(i)); }, baseUrl, req);
}

std::size_t HttpHelpers::TakePace(httplib::Response& res)
{
    if (!res.has_header(PaceHeader))
        return 0;
    const std::size_t bytesPerSecond = std::stoul(res.get_header_value(PaceHeader));
    res.headers.erase(PaceHeader);
    return bytesPerSecond;
}

bool HttpHelpers::WritePaced(httplib::DataSink& sink, const char* data, std::size_t length, std::size_t bytesPerSecond)
{
    // A hundredth of a second's worth at a time; httplib asks again for the rest.
    constexpr auto Slice = std::chrono::milliseconds(10);
    // At 50000 bytes per second that is 500 bytes for each 10 ms. At least 1, since an empty write
    // would never move the offset forward.
    const std::size_t chunk = std::max<std::size_t>(1, bytesPerSecond / 100);
    std::this_thread::sleep_for(Slice);
    return sink.write(data, std::min(length, chunk));
}

void HttpHelpers::HoldBodyIfAsked(httplib::Response& res, std::function<void(uint64_t)> wait)
{
    if (!res.has_header(HoldAfterHeader))
        return;
    std::size_t bytes = 0;
    uint64_t releases = 0;
    std::istringstream(res.get_header_value(HoldAfterHeader)) >> bytes >> releases;
    res.headers.erase(HoldAfterHeader);
    // httplib keeps the body's provider in a public member; an answer without one has no body.
    if (!res.content_provider_)
        return;
    // Shared so that copies of the function agree on whether the wait has happened, and because a
    // lambda's by-value captures are const in its call.
    auto held = std::make_shared<bool>(false);
    res.content_provider_ = [provider = std::move(res.content_provider_), wait = std::move(wait), bytes, releases,
                             held](size_t offset, size_t length, httplib::DataSink& sink) {
        // A read that crosses the mark is clipped to end on it: with bytes = 100, a request for
        // 500 from offset 0 gets at most 100, and one from offset 100 waits first. Offsets count
        // encoded bytes, after gzip, and a body that ends at or before the mark never waits.
        if (offset < bytes)
            return provider(offset, std::min(length, bytes - offset), sink);
        if (!*held) {
            *held = true;
            wait(releases);
        }
        return provider(offset, length, sink);
    };
}

void HttpHelpers::CutIfAsked(httplib::Response& res)
{
    if (!res.has_header(TruncateHeader))
        return;
    const std::size_t bytes = std::stoul(res.get_header_value(TruncateHeader));
    res.headers.erase(TruncateHeader);
    // Cutting before compression gives a complete HTTP answer, with valid gzip where it applies,
    // around an incomplete document. A body already short enough stays as it is.
    if (res.body.size() > bytes)
        res.body.resize(bytes);
}

} // namespace Quillora::DevServer
