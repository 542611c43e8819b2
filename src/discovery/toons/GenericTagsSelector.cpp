/*
 * Turns a list of tags into one text of links sorted by name and edits a selection set it does not
 * own. A left click is resolved to a link by the text, parsed to a tag id and toggled in that set;
 * then the text is rebuilt and listeners are told. SetValues has to run first, since until then
 * there are no tags to show and no set to write to.
 */
#include "src/discovery/toons/GenericTagsSelector.h"

#include <algorithm>
#include <charconv>

#include "platform/input/PointerEventData.h"
#include "platform/ui/Text.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::Discovery {

void GenericTagsSelector::SetValues(const std::vector<std::shared_ptr<Protocol::TagResource>>& tags,
                                    std::unordered_set<int>* filters)
{
    _tags.clear();
    for (const auto& tag : tags)
        if (tag)
            _tags.push_back(tag);
    // Null tags were left out above because the comparison reads the names.
    std::stable_sort(_tags.begin(), _tags.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
    _filters = filters;
    UpdateText();
}

std::string GenericTagsSelector::BuildText() const
{
    std::string text;
    for (std::size_t i = 0; i < _tags.size(); ++i) {
        const Protocol::TagResource& tag = *_tags[i];
        const bool selected = _filters && _filters->count(tag.id) > 0;
        if (i > 0)
            text += "  ";
        text += selected ? _markup.selectedOpening : _markup.deselectedOpening;
        text += "<link=\"" + std::to_string(tag.id) + "\">#" + tag.name + "</link>";
        text += selected ? _markup.selectedClosing : _markup.deselectedClosing;
    }
    return text;
}

void GenericTagsSelector::UpdateText()
{
    if (_text)
        _text->SetText(BuildText());
}

void GenericTagsSelector::ToggleLink(std::string_view linkId)
{
    int id = 0;
    const char* end = linkId.data() + linkId.size();
    const auto [at, error] = std::from_chars(linkId.data(), end, id);
    // Parsing stops at the first character that fits no number, so "12x" gives 12 without an error
    // and only the end check rejects it.
    if (linkId.empty() || error != std::errc() || at != end) {
        Vessik::LogError("Failed to parse int from link: " + std::string(linkId), LogChannel);
        return;
    }
    // erase returns how many ids it removed, so 0 means the tag was not selected: {10} with id 11
    // becomes {10, 11}, and a second tap gives {10} again.
    if (_filters && !_filters->erase(id))
        _filters->insert(id);
    UpdateText();
    _onFiltersUpdated.Invoke();
}

void GenericTagsSelector::OnPointerClick(Platform::PointerEventData& eventData)
{
    if (eventData.button != Platform::PointerButton::Left || !_text)
        return;
    const std::string link = _text->FindIntersectingLink(eventData.position);
    if (link.empty())
        return;
    ToggleLink(link);
}

} // namespace Orvane::Discovery
