/*
 * Reads HLS playlist text line by line. Parse collects the variants, audio and subtitles of a
 * master playlist, while MediaSegments lists the addresses in a media playlist; both insist on the
 * #EXTM3U header and make addresses absolute with Resolve. A variant spans two lines, its tag and
 * then its address, so Parse carries a pending flag from one line to the next.
 */
#include "platform/media/HlsMaster.h"

#include <charconv>

namespace Platform {

namespace {

// Returns a view into the same text, without copying. Dropping '\r' at the end lets CRLF playlists
// work although lines are split at '\n'.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

template <class Fn>
void ForEachLine(std::string_view text, Fn&& fn)
{
    while (!text.empty()) {
        const auto end = text.find('\n');
        // Without a final '\n', `end` is npos and substr takes the rest, so the last line is still
        // delivered.
        fn(Trim(text.substr(0, end)));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

// An attribute of a tag's list (NAME="x",LANGUAGE="en"); commas inside quotes belong to values.
std::optional<std::string> Attribute(std::string_view list, std::string_view name)
{
    std::size_t i = 0;
    while (i < list.size()) {
        const auto eq = list.find('=', i);
        if (eq == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = Trim(list.substr(i, eq - i));
        std::size_t valueStart = eq + 1;
        std::size_t valueEnd = 0;
        std::size_t next = 0;
        if (valueStart < list.size() && list[valueStart] == '"') {
            ++valueStart;
            valueEnd = list.find('"', valueStart);
            // An unclosed quote ends the search; this attribute and those after it count as
            // absent.
            if (valueEnd == std::string_view::npos)
                return std::nullopt;
            // Searched from the closing quote on: in NAME="a, b",LANGUAGE="en" the comma after a
            // is passed over and the next key is LANGUAGE.
            next = list.find(',', valueEnd);
        } else {
            valueEnd = list.find(',', valueStart);
            next = valueEnd;
        }
        // Reached by an unquoted value at the end of the list.
        if (valueEnd == std::string_view::npos)
            valueEnd = list.size();
        // The whole key must match, so BANDWIDTH is not found in AVERAGE-BANDWIDTH.
        if (key == name)
            return std::string(list.substr(valueStart, valueEnd - valueStart));
        if (next == std::string_view::npos)
            return std::nullopt;
        i = next + 1;
    }
    return std::nullopt;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::string HlsMaster::Resolve(std::string_view baseUrl, std::string_view uri)
{
    if (uri.find("://") != std::string_view::npos)
        return std::string(uri);
    const auto scheme = baseUrl.find("://");
    if (!uri.empty() && uri.front() == '/') {
        const auto host = scheme == std::string_view::npos ? 0 : baseUrl.find('/', scheme + 3);
        return std::string(baseUrl.substr(0, host)) + std::string(uri);
    }
    const auto query = baseUrl.find('?');
    const std::string_view path = baseUrl.substr(0, query);
    const auto slash = path.find_last_of('/');
    return std::string(path.substr(0, slash == std::string_view::npos ? 0 : slash + 1)) + std::string(uri);
}

std::optional<HlsMaster> HlsMaster::Parse(std::string_view text, std::string_view baseUrl)
{
    if (!StartsWith(Trim(text.substr(0, text.find('\n'))), "#EXTM3U"))
        return std::nullopt;
    HlsMaster master;
    bool variantPending = false;
    // Set by either master tag. A media playlist has the same header but neither tag, and is
    // refused through this.
    bool any = false;
    ForEachLine(text, [&](std::string_view line) {
        if (StartsWith(line, "#EXT-X-STREAM-INF:")) {
            // 18 is the length of the tag with its colon, as 13 is for the media tag below.
            const std::string_view list = line.substr(18);
            Variant variant;
            if (auto resolution = Attribute(list, "RESOLUTION")) {
                const auto x = resolution->find('x');
                if (x != std::string::npos) {
                    // "540x960" is read as 540 before the x and 960 after it; a part that is not a
                    // number leaves its field at 0.
                    std::from_chars(resolution->data(), resolution->data() + x, variant.width);
                    std::from_chars(resolution->data() + x + 1, resolution->data() + resolution->size(),
                                    variant.height);
                }
            }
            if (auto bandwidth = Attribute(list, "BANDWIDTH"))
                std::from_chars(bandwidth->data(), bandwidth->data() + bandwidth->size(), variant.bandwidth);
            // Stored before its address is known; the next line that is neither empty nor a '#'
            // line fills it in through back().
            master.variants.push_back(std::move(variant));
            variantPending = true;
            any = true;
        } else if (StartsWith(line, "#EXT-X-MEDIA:")) {
            const std::string_view list = line.substr(13);
            const std::string type = Attribute(list, "TYPE").value_or("");
            Rendition rendition{Attribute(list, "NAME").value_or(""), Attribute(list, "LANGUAGE").value_or(""),
                                Resolve(baseUrl, Attribute(list, "URI").value_or(""))};
            if (type == "AUDIO")
                master.audio.push_back(std::move(rendition));
            else if (type == "SUBTITLES")
                master.subtitles.push_back(std::move(rendition));
            any = true;
        } else if (!line.empty() && line.front() != '#' && variantPending) {
            master.variants.back().uri = Resolve(baseUrl, line);
            // Only the first address after a tag belongs to the variant; further ones are skipped.
            variantPending = false;
        }
    });
    if (!any)
        return std::nullopt;
    return master;
}

std::vector<std::string> HlsMaster::MediaSegments(std::string_view text, std::string_view baseUrl)
{
    std::vector<std::string> segments;
    if (!StartsWith(Trim(text.substr(0, text.find('\n'))), "#EXTM3U"))
        return segments;
    ForEachLine(text, [&](std::string_view line) {
        // Tags and comments start with '#', so what remains are addresses, kept in playlist order.
        if (!line.empty() && line.front() != '#')
            segments.push_back(Resolve(baseUrl, line));
    });
    return segments;
}

} // namespace Platform
