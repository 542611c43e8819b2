/*
 * Fills the tag, category and description parts that home cards have in common from one title
 * record. ShowTexts sets the description and passes the tags on to ShowGenreTags; a null title
 * empties the texts and hides the tags.
 */
#include "src/discovery/home/HomeCardParts.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "src/backend/resources/TagResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/series/cards/ContentCategoryTag.h"

namespace Orvane::Discovery {

namespace {

// A slot is visible when the list reaches its index: with one tag, index 0 shows and index 1
// hides. A null entry inside the list keeps its slot visible with empty text.
void ShowTag(Platform::Text* text, const std::vector<std::shared_ptr<Protocol::TagResource>>& tags, std::size_t index)
{
    if (!text)
        return;
    const bool shown = index < tags.size();
    text->GetNode().SetActive(shown);
    text->SetText(shown && tags[index] ? Protocol::TagResourceExtensions::ToDisplayText(*tags[index]) : std::string());
}

} // namespace

void HomeCardParts::ShowGenreTags(const Protocol::ToonResource* toon, Platform::Text* tag0, Platform::Text* tag1)
{
    const auto genres = toon ? Protocol::ToonResourceExtensions::GetTags(toon, Protocol::TagType::Genre)
                             : std::vector<std::shared_ptr<Protocol::TagResource>>();
    ShowTag(tag0, genres, 0);
    ShowTag(tag1, genres, 1);
}

void HomeCardParts::ShowCategory(const Protocol::ToonResource* toon, Series::ContentCategoryTag* tag)
{
    if (!tag)
        return;
    tag->GetNode().SetActive(toon != nullptr);
    if (toon)
        tag->SetCategory(Protocol::ToonResourceExtensions::GetToonTypeSingle(*toon));
}

void HomeCardParts::ShowTexts(const Protocol::ToonResource* toon, Platform::Text* description, Platform::Text* tag0,
                              Platform::Text* tag1)
{
    if (description)
        description->SetText(toon ? toon->description : std::string());
    ShowGenreTags(toon, tag0, tag1);
}

} // namespace Orvane::Discovery
