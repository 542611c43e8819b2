/*
 * Builds a made-up library of 32 titles with tags, speakers and episodes from one seed, and looks
 * its entries up by id. The constructor makes everything from a single random stream, so the same
 * seed gives the same catalogue, and adding, removing or moving a draw changes what comes after
 * it. Ids are dense and follow the order of the lists: tags and titles count from 1, episodes from
 * 1001 across the titles. The Find methods rely on this to index directly, and answer null for an
 * id out of range. ChapterText makes its text on demand with a generator of its own, so reading
 * chapters does not disturb the rest.
 */
#include "devserver/Catalogue.h"

#include <algorithm>
#include <array>
#include <set>

namespace Quillora::DevServer {

namespace {

// SplitMix64: the standard distributions differ between libraries, this does not.
class Random {
public:
    explicit Random(uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) { }
    uint64_t Next()
    {
        // The state moves on by a fixed odd step and wraps around as unsigned arithmetic does. The
        // lines after it only mix a copy, so each call depends on nothing but the number of calls
        // before it.
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Both ends are included, and high must not be below low. For Range(3, 8) there are 6 values:
    // a draw of 13 leaves 1 and gives 4.
    int Range(int low, int high) { return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1)); }
    template <typename T, size_t N>
    const T& Pick(const std::array<T, N>& items)
    {
        return items[Next() % N];
    }

private:
    uint64_t _state;
};

constexpr std::array<const char*, 24> Adjectives{"Crimson", "Silent", "Hidden", "Golden",  "Broken", "Midnight",
                                                 "Frozen",  "Wild",   "Lost",   "Burning", "Secret", "Hollow",
                                                 "Silver",  "Last",   "Velvet", "Iron",    "Paper",  "Distant",
                                                 "Quiet",   "Stray",  "Bright", "Salt",    "Ashen",  "Lucky"};
constexpr std::array<const char*, 24> Nouns{"Harbor",  "Crown",   "Garden",  "Signal", "Oath",   "Lantern",
                                            "Tide",    "Orchard", "Circuit", "Throne", "Letter", "Comet",
                                            "Academy", "Fox",     "Bridge",  "Mirror", "Storm",  "Diner",
                                            "Manor",   "Promise", "Archive", "Moon",   "Rival",  "Heist"};
constexpr std::array<const char*, 16> Words{"the", "night", "city", "was", "quiet", "until", "she",   "heard",
                                            "a",   "voice", "from", "old", "tower", "and",   "every", "door"};

// Lowercases the text and turns spaces into hyphens; other characters stay, so "Staff Pick"
// becomes "staff-pick" and "Sci-Fi" becomes "sci-fi". The cast to unsigned char is needed because
// tolower is undefined for negative values.
std::string Slugify(const std::string& text)
{
    std::string slug;
    for (char c : text) {
        if (c == ' ')
            slug += '-';
        else
            slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return slug;
}

struct TagSeed {
    const char* name;
    const char* type;
    const char* color;
};

// The order is part of the data, since a tag's id is its place here plus 1. Genres get ids 1 to 8,
// generic tags 9 to 14 and content types 15 to 18. The constructor uses these ranges as plain
// numbers, so a row added in the middle means changing them too.
constexpr std::array<TagSeed, 18> TagSeeds{{
    {"Romance", "genre", "#E84A7F"},
    {"Fantasy", "genre", "#7A5AF8"},
    {"Action", "genre", "#F05A28"},
    {"Comedy", "genre", "#F5B700"},
    {"Drama", "genre", "#3A86FF"},
    {"Mystery", "genre", "#2B2D42"},
    {"Horror", "genre", "#6A040F"},
    {"Sci-Fi", "genre", "#00A6A6"},
    {"Trending", "generic", "#FF006E"},
    {"New", "generic", "#8AC926"},
    {"Completed", "generic", "#1982C4"},
    {"Staff Pick", "generic", "#6A4C93"},
    {"Slow Burn", "generic", "#FF924C"},
    {"Plot Twist", "generic", "#C5CA30"},
    {"Comics", "content_type", "#222222"},
    {"Novels", "content_type", "#333333"},
    {"Shows", "content_type", "#444444"},
    {"Audio", "content_type", "#555555"},
}};

// Has to stay in the same order as the content type tags and the counts in the constructor, which
// are matched to it by index.
constexpr std::array<const char*, 4> Types{"comic", "novel", "show", "audio"};
constexpr int BaseTime = 1700000000; // fixed, so the catalogue does not depend on the day it was made

} // namespace

Catalogue::Catalogue(uint32_t seed) : _seed(seed)
{
    Random random(seed);

    for (size_t i = 0; i < TagSeeds.size(); ++i) {
        CatalogueTag tag;
        tag.id = static_cast<int>(i) + 1;
        tag.name = TagSeeds[i].name;
        tag.type = TagSeeds[i].type;
        tag.slug = Slugify(tag.name);
        // Content type tags start at index 14, so index 14 takes "comic" although its slug is
        // "comics". Other tags use their slug.
        tag.semanticId = tag.type == std::string("content_type") ? Types[i - 14] : tag.slug;
        tag.description = "Stories tagged " + tag.name + ".";
        // Runs from 1 to 8 and starts again, so genres get 1 to 8, generic tags 1 to 6, and the
        // four content types 7, 8, 1 and 2.
        tag.order = static_cast<int>(i % 8) + 1;
        tag.color = TagSeeds[i].color;
        _tags.push_back(tag);
    }
    const std::array<const char*, 4> speakerNames{"Ava Stone", "Leo Marsh", "Mia Chen", "Noah Reyes"};
    for (size_t i = 0; i < speakerNames.size(); ++i)
        _speakers.push_back({static_cast<int>(i) + 1, Slugify(speakerNames[i]), speakerNames[i]});

    // 12 comics, 8 novels, 6 shows, 6 audio stories; the first comics have adaptations in the
    // other formats that share their story group.
    const std::array<int, 4> counts{12, 8, 6, 6};
    std::set<std::string> usedNames;
    std::vector<std::string> comicNames;
    // Runs on across the titles and is not reset, because FindEpisode turns an id into a list
    // position by subtracting 1001.
    int nextEpisodeId = 1001;
    int toonId = 1;
    for (size_t typeIndex = 0; typeIndex < Types.size(); ++typeIndex) {
        for (int k = 0; k < counts[typeIndex]; ++k, ++toonId) {
            CatalogueToon toon;
            toon.id = toonId;
            toon.type = Types[typeIndex];
            // The first three titles of each later type reuse a comic's name, moved on by one per
            // type. Novels take comics 1 to 3, shows 2 to 4 and audio 3 to 5, so the third comic
            // exists in all four formats.
            const bool adaptation =
                typeIndex > 0 && k < 3 && static_cast<size_t>(k + typeIndex - 1) < comicNames.size();
            std::string name;
            if (adaptation) {
                name = comicNames[static_cast<size_t>(k + typeIndex - 1)];
                toon.storyGroupId = "story-" + Slugify(name);
            } else {
                // Draws again until the name is new. There are 24 * 24 = 576 names and only 23 are
                // needed, so the loop ends quickly.
                do {
                    // Two statements: the operands of one + have no order, and compilers that
                    // picked the noun first gave the same seed other titles.
                    const std::string adjective = random.Pick(Adjectives);
                    const std::string noun = random.Pick(Nouns);
                    name = adjective + " " + noun;
                } while (usedNames.count(name) > 0);
                usedNames.insert(name);
                toon.storyGroupId = "story-" + Slugify(name);
                if (typeIndex == 0)
                    comicNames.push_back(name);
            }
            toon.title = name;
            // An adaptation has the same name as its comic, so the type is added to keep the slugs
            // apart. Comics keep the bare slug.
            toon.slug = Slugify(name) + (typeIndex == 0 ? "" : "-" + toon.type);
            toon.semanticId = toon.slug;
            toon.description = "A " + toon.type + " about " + name + ". Generated for development.";
            toon.isCompleted = toonId % 4 == 0;
            toon.releasedAt = BaseTime - static_cast<int64_t>(random.Range(10, 700)) * 86400;
            toon.viewsCount = random.Range(100, 250000);
            toon.likesBase = random.Range(10, 9000);
            toon.favoritesBase = random.Range(5, 5000);
            toon.locales =
                toonId % 3 == 0 ? std::vector<std::string>{"en", "es", "ru"} : std::vector<std::string>{"en"};
            if (toonId % 5 == 0)
                toon.labels.push_back("new");
            if (toon.viewsCount > 150000)
                toon.labels.push_back("hot");

            const int genre = random.Range(0, 7);
            // Two different genres, one generic tag and the tag of the content type. Genre draw 6,
            // for example, gives tags 7 and 9 % 8 + 1 = 2.
            toon.tagIds = {genre + 1, (genre + 3) % 8 + 1, random.Range(9, 14), 15 + static_cast<int>(typeIndex)};
            std::sort(toon.tagIds.begin(), toon.tagIds.end());
            toon.tagIds.erase(std::unique(toon.tagIds.begin(), toon.tagIds.end()), toon.tagIds.end());

            toon.episodePrice = random.Range(3, 8);
            toon.subscription = toonId % 7 == 0;
            // Premium titles say so on their cards; a few running ones were updated lately.
            if (toon.subscription)
                toon.labels.insert(toon.labels.begin(), "premium");
            // Holds for ids such as 1, 7 and 13. Title 7 is also a subscription title, so it has
            // "premium" in front and "up" at the end.
            if (!toon.isCompleted && toonId % 6 == 1)
                toon.labels.push_back("up");
            // The passes follow the id and not the random stream, so tests can count on them for
            // any seed: title 3 has a daily pass, title 2 an ad pass, title 6 both and title 1
            // neither.
            toon.dailyPass = toonId % 3 == 0;
            toon.dailyPassEpisodes = toon.dailyPass ? 1 : 0;
            toon.dailyPassCooldown = toon.dailyPass ? 86400 : 0;
            toon.dailyPassTtl = toon.dailyPass ? 72 : 0;
            toon.adPass = toonId % 2 == 0;
            toon.adPassPrice = toon.adPass ? 1 : 0;
            toon.adPassEpisodes = toon.adPass ? 1 : 0;
            toon.adPassCooldown = toon.adPass ? 3600 : 0;
            toon.adPassTtl = toon.adPass ? 48 : 0;

            const int episodeCount = random.Range(8, 20);
            for (int n = 1; n <= episodeCount; ++n) {
                CatalogueEpisode episode;
                episode.id = nextEpisodeId++;
                episode.toonId = toon.id;
                episode.number = n;
                episode.title = "Episode " + std::to_string(n);
                episode.semanticId = toon.slug + "-ep-" + std::to_string(n);
                // Episodes come out 7 * 86400 apart, the first of them one step after the title's
                // own release.
                episode.releasedAt = toon.releasedAt + static_cast<int64_t>(n) * 7 * 86400;
                episode.locales = toon.locales;
                // The opening episodes are free. The two passes below are offered only on the
                // others, as there is nothing to unlock on a free one.
                episode.free = n <= FreeEpisodes;
                episode.dailyPass = toon.dailyPass && !episode.free;
                episode.adPass = toon.adPass && !episode.free;
                // Each type draws a different number of values here, so changing a title's type
                // also changes the titles built after it.
                if (toon.type == "comic") {
                    const int slices = random.Range(4, 8);
                    for (int s = 0; s < slices; ++s)
                        episode.sliceHeights.push_back(random.Range(10, 16) * 100);
                    // A comic has one position per slice, so this must equal the number of heights
                    // drawn above.
                    episode.maxPosition = slices;
                } else if (toon.type == "novel") {
                    episode.maxPosition = random.Range(8, 20);
                } else {
                    episode.maxPosition = random.Range(120, 600);
                }
                toon.episodeIds.push_back(episode.id);
                // Overwritten on each round. Release times rise with the episode number, so the
                // last episode's time remains.
                toon.lastEpisodeAt = episode.releasedAt;
                _episodes.push_back(std::move(episode));
            }
            // Charges 80 percent of the price of the locked episodes. Multiplying before dividing
            // keeps the rounding to one step: 9 locked episodes at 7 coins give 63 * 8 / 10 = 50.
            toon.bulkPrice = toon.episodePrice * (episodeCount - FreeEpisodes) * 8 / 10;
            _toons.push_back(std::move(toon));
        }
    }
    // Every fifth title continues with the next title of its content type.
    for (size_t i = 0; i + 1 < _toons.size(); ++i)
        if (_toons[i].id % 5 == 0 && _toons[i + 1].type == _toons[i].type)
            _toons[i].nextToonId = _toons[i + 1].id;
}

const CatalogueToon* Catalogue::FindToon(int id) const
{
    // The lower bound is tested first, because a negative id would turn into a huge number in the
    // cast.
    if (id < 1 || static_cast<size_t>(id) > _toons.size())
        return nullptr;
    return &_toons[static_cast<size_t>(id) - 1];
}

const CatalogueEpisode* Catalogue::FindEpisode(int id) const
{
    if (id < 1001 || static_cast<size_t>(id - 1001) >= _episodes.size())
        return nullptr;
    return &_episodes[static_cast<size_t>(id - 1001)];
}

const CatalogueEpisode* Catalogue::FindEpisodeOf(int toonId, int episodeId) const
{
    // Also answers null when the episode exists under another title, so a caller cannot reach an
    // episode through the wrong title's path.
    const CatalogueEpisode* episode = FindEpisode(episodeId);
    return episode && episode->toonId == toonId ? episode : nullptr;
}

const CatalogueTag* Catalogue::FindTag(int id) const
{
    if (id < 1 || static_cast<size_t>(id) > _tags.size())
        return nullptr;
    return &_tags[static_cast<size_t>(id) - 1];
}

std::string Catalogue::ChapterText(const CatalogueEpisode& episode) const
{
    // Seeded from the catalogue's seed and the episode id, so a chapter reads the same on each
    // call and in whatever order chapters are asked for.
    Random random(static_cast<uint64_t>(_seed) * 131 + static_cast<uint64_t>(episode.id));
    std::string text;
    // One paragraph per position, separated by line breaks without one at the end. An episode with
    // 8 positions has exactly 8 lines.
    for (int p = 0; p < episode.maxPosition; ++p) {
        if (p > 0)
            text += '\n';
        // At least 12 words, so the emphasised words at places 3 and 5 exist in each paragraph
        // that calls for them.
        const int words = random.Range(12, 40);
        for (int w = 0; w < words; ++w) {
            // A copy, because the first word of a paragraph gets a capital letter and the shared
            // word list must not change.
            std::string word = random.Pick(Words);
            if (w == 0)
                word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
            if (w > 0)
                text += ' ';
            // Some emphasis, so the reader's rich text is exercised.
            if (w == 3 && p % 3 == 1)
                text += "<i>" + word + "</i>";
            else if (w == 5 && p % 4 == 2)
                text += "<b>" + word + "</b>";
            else
                text += word;
        }
        text += '.';
    }
    return text;
}

} // namespace Quillora::DevServer
