/*
 * Turns a title's genre tags and generic tags into two rows of text chips. Setup fills both rows;
 * each row first gathers its strings, then leaves the nodes to Fill, which takes the old chips out
 * and makes new ones from the row's template. The kept Text pointers serve the getters and also
 * lead the next Fill to the chips it has to remove.
 */
#include "src/series/page/ComicPageTagsView.h"

#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Text.h"
#include "src/backend/resources/TagResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"

namespace Orvane::Series {

void ComicPageTagsView::Setup(const std::shared_ptr<Protocol::ToonResource>& toonResource)
{
    InitGenres(toonResource);
    InitTags(toonResource);
}

void ComicPageTagsView::InitGenres(const std::shared_ptr<Protocol::ToonResource>& toonResource)
{
    std::vector<std::string> texts;
    // A null tag still gives an entry, an empty text here and a bare "#" in InitTags, so the texts
    // keep the order and number of the tags.
    for (const auto& tag : Protocol::ToonResourceExtensions::GetTags(toonResource.get(), Protocol::TagType::Genre))
        texts.push_back(tag ? Protocol::TagResourceExtensions::ToDisplayText(*tag) : "");
    Fill(_genres, _parts.genresRoot, _parts.genreTextTemplate, texts);
}

void ComicPageTagsView::InitTags(const std::shared_ptr<Protocol::ToonResource>& toonResource)
{
    std::vector<std::string> texts;
    for (const auto& tag : Protocol::ToonResourceExtensions::GetTags(toonResource.get(), Protocol::TagType::Generic))
        texts.push_back("#" + (tag ? tag->name : std::string()));
    Fill(_tags, _parts.tagsRoot, _parts.tagTextTemplate, texts);
}

void ComicPageTagsView::Fill(std::vector<Platform::Text*>& shown, Platform::Node* root, const std::string& textTemplate,
                             const std::vector<std::string>& texts)
{
    if (!root)
        return;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        // The whole chip, out of the row's layout at once; the node itself goes at the end of
        // the frame.
        Platform::Node* chip = &(*it)->GetNode();
        // The text may sit below the chip's root, so climb until the parent is the row: with row,
        // chip and label nested, one step up from the label reaches the chip.
        while (chip->Parent() && chip->Parent() != root)
            chip = chip->Parent();
        chip->SetActive(false);
        chip->Destroy();
    }
    // These pointers lead into nodes that are about to go, so neither the getters nor the next
    // Fill may see them.
    shown.clear();
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    if (!templates.Contains(textTemplate))
        return;
    for (const std::string& text : texts) {
        Platform::Node& chip = templates.Instantiate(textTemplate, root, true, _instantiator);
        auto* label = chip.GetComponentInChildren<Platform::Text>();
        if (!label)
            continue;
        label->SetText(text);
        shown.push_back(label);
    }
}

} // namespace Orvane::Series
