/*
 * Writes title records as JSON text from a cache, adding only the like and favourite counts per
 * answer. Write turns the include names into bits and asks Find for the kept text; Find has
 * Compose build it on first use. Compose leaves the counts out and notes where they belong, and
 * Write copies the pieces between those places and puts the current numbers in. The cache is
 * shared between threads under a mutex, while finished texts are read without it because they no
 * longer change.
 */
#include "devserver/TitleTexts.h"

#include <array>
#include <charconv>
#include <string_view>

#include "devserver/CatalogueJson.h"

namespace Quillora::DevServer {

namespace {

// One bit per include, so a set fits one integer. Find shifts these bits left by one within the
// lower half of its key, which leaves room for more.
enum Include : uint32_t {
    Media = 1u << 0,
    MediaCount = 1u << 1,
    MediaExists = 1u << 2,
    Episodes = 1u << 3,
    Tags = 1u << 4,
    NextToon = 1u << 5,
    NextToonMedia = 1u << 6,
    NextToonTags = 1u << 7,
    ContentLocales = 1u << 8,
};

constexpr std::array<std::pair<std::string_view, uint32_t>, 9> IncludeNames{{{"media", Media},
                                                                             {"mediaCount", MediaCount},
                                                                             {"mediaExists", MediaExists},
                                                                             {"episodes", Episodes},
                                                                             {"tags", Tags},
                                                                             {"nextToon", NextToon},
                                                                             {"nextToon.media", NextToonMedia},
                                                                             {"nextToon.tags", NextToonTags},
                                                                             {"contentLocales", ContentLocales}}};

// Names a title record does not know are ignored, as the record itself ignores them.
uint32_t IncludeBits(const std::vector<std::string>& include)
{
    // Order and repeats vanish here: "media,tags" and "tags,media,media" both give 1 | 16 = 17 and
    // share one kept text.
    uint32_t bits = 0;
    for (const auto& name : include)
        for (const auto& [known, bit] : IncludeNames)
            if (name == known)
                bits |= bit;
    return bits;
}

// The maps hold only titles that have marks; a missing id counts as 0.
int Count(const std::map<int, int>& counts, int id)
{
    auto it = counts.find(id);
    return it == counts.end() ? 0 : it->second;
}

// Every include set of every title of a large catalogue stays well under this.
constexpr size_t MaxKeptTexts = 4096;

} // namespace

void TitleTexts::Write(JsonWriter& out, const CatalogueToon& toon, const std::vector<std::string>& include,
                       bool episodeMetadata, const std::string& baseUrl, const std::map<int, int>& likes,
                       const std::map<int, int>& favorites)
{
    // Held by this answer: another thread may drop the kept texts meanwhile.
    const std::shared_ptr<const Text> kept = Find(toon, IncludeBits(include), episodeMetadata, baseUrl);
    const Text& text = *kept;
    std::string& json = out.RawValue();
    size_t done = 0;
    // Enough for any 32-bit int, whose longest form, -2147483648, has 11 characters. to_chars adds
    // no terminator, so the append below stops at the end pointer it returns.
    char digits[16];
    // Relies on ascending offsets, which Compose ensures by noting each place as the text grows.
    // With the kept text {"a":,"b":} the offsets are 5 and 10, and the values 3 and 12 give
    // {"a":3,"b":12}.
    for (const Hole& hole : text.holes) {
        json.append(text.json, done, hole.offset - done);
        done = hole.offset;
        // The title comes from the hole and not from the toon argument, because a nested next
        // title has its own counts.
        const int value = hole.likes ? hole.toon->likesBase + Count(likes, hole.toon->id)
                                     : hole.toon->favoritesBase + Count(favorites, hole.toon->id);
        json.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
    json.append(text.json, done);
}

std::shared_ptr<const TitleTexts::Text> TitleTexts::Find(const CatalogueToon& toon, uint32_t include,
                                                         bool episodeMetadata, const std::string& baseUrl)
{
    // The id fills the upper 32 bits, then come the include bits, and the lowest bit is the
    // metadata flag. Includes of 16 with metadata give a lower half of 33. The base address is not
    // in the key, so a change of address has to empty the cache.
    const uint64_t key =
        (static_cast<uint64_t>(static_cast<uint32_t>(toon.id)) << 32) | (include << 1) | (episodeMetadata ? 1u : 0u);
    // Held while composing too, so threads asking for the same new text wait for it and do not
    // build it twice.
    std::lock_guard lock(_mutex);
    if (baseUrl != _baseUrl || _texts.size() >= MaxKeptTexts) {
        _texts.clear();
        _baseUrl = baseUrl;
    }
    // Creates an empty slot on first use. It is filled only after Compose returns, so if that
    // throws, the slot stays empty and the next call tries again.
    auto& kept = _texts[key];
    if (!kept) {
        auto text = std::make_shared<Text>();
        JsonWriter writer(text->json);
        Compose(writer, text->holes, toon, include, episodeMetadata, baseUrl);
        kept = std::move(text);
    }
    // The returned pointer shares ownership, so the text survives a later clear for as long as an
    // answer uses it.
    return kept;
}

// Keys are written in alphabetical order because nlohmann::json sorts object keys when dumping and
// the text must match that dump. A new field has to go in its sorted place.
void TitleTexts::Compose(JsonWriter& out, std::vector<Hole>& holes, const CatalogueToon& toon, uint32_t include,
                         bool episodeMetadata, const std::string& baseUrl) const
{
    // The parts without counts come from the records' own writer: this runs once per title and
    // include set.
    const CatalogueJson records(_catalogue, baseUrl);
    // Call it right after the key: the current length is then exactly where the digits belong.
    auto hole = [&](bool likes) { holes.push_back({out.RawValue().size(), &toon, likes}); };

    out.BeginObject();
    out.Key("description").String(toon.description);
    if (include & Episodes) {
        out.Key("episodes").BeginArray();
        // The lookup's result is used unchecked, so every episode id of a title must exist in the
        // catalogue; the tag ids below rely on the same.
        for (int id : toon.episodeIds)
            out.Json(records.Episode(*_catalogue.FindEpisode(id), {}, episodeMetadata));
        out.EndArray();
    }
    out.Key("episodes_count").Int(static_cast<int64_t>(toon.episodeIds.size()));
    out.Key("favorites_count");
    hole(false);
    out.Key("id").Int(toon.id);
    out.Key("is_completed").Bool(toon.isCompleted);
    out.Key("labels").Json(toon.labels);
    out.Key("likes_count");
    hole(true);
    if (include & ContentLocales)
        out.Key("locales").Json(toon.locales);
    // The media list is built once for both uses; its count can be asked for without the list
    // itself.
    if (include & (Media | MediaCount)) {
        const nlohmann::json media = records.ToonMedia(toon);
        if (include & Media)
            out.Key("media").Json(media);
        if (include & MediaCount)
            out.Key("media_count").Int(static_cast<int64_t>(media.size()));
    }
    if (include & MediaExists)
        out.Key("media_exists").Bool(true);
    if (include & NextToon) {
        out.Key("next_toon");
        const CatalogueToon* next = toon.nextToonId ? _catalogue.FindToon(*toon.nextToonId) : nullptr;
        // Only media and tags are passed on, so the nesting ends after one level, even where
        // titles point at each other. The nested record goes into the same text and hole list,
        // which keeps its offsets valid. Without nextToon itself, the nextToon.media and
        // nextToon.tags bits have no effect.
        if (next)
            Compose(out, holes, *next,
                    ((include & NextToonMedia) ? Media : 0u) | ((include & NextToonTags) ? Tags : 0u), false, baseUrl);
        else
            out.Null();
    }
    out.Key("released_at").Int(toon.releasedAt);
    out.Key("semantic_id").String(toon.semanticId);
    out.Key("slug").String(toon.slug);
    out.Key("story_group_id").String(toon.storyGroupId);
    if (include & Tags) {
        out.Key("tags").BeginArray();
        for (int id : toon.tagIds)
            out.Json(records.Tag(*_catalogue.FindTag(id)));
        out.EndArray();
    }
    out.Key("title").String(toon.title);
    out.Key("type").String(toon.type);
    out.Key("views_count").Int(toon.viewsCount);
    out.EndObject();
}

} // namespace Quillora::DevServer
