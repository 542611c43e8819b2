#pragma once

namespace Platform {
class Text;
}
namespace Orvane::Protocol {
struct ToonResource;
}
namespace Orvane::Series {
class ContentCategoryTag;
}

namespace Orvane::Discovery {

// The steps the home cards share.
struct HomeCardParts {
    // The first two genre tags, each shown only when the title has it; without a title both
    // are hidden. Absent texts are skipped.
    static void ShowGenreTags(const Protocol::ToonResource* toon, Platform::Text* tag0, Platform::Text* tag1);
    // The title's content type, or the tag hidden without a title.
    static void ShowCategory(const Protocol::ToonResource* toon, Series::ContentCategoryTag* tag);
    // The editors'-choice cards' description and tags.
    static void ShowTexts(const Protocol::ToonResource* toon, Platform::Text* description, Platform::Text* tag0,
                          Platform::Text* tag1);
};

} // namespace Orvane::Discovery
