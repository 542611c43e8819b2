/*
 * Decides how a title's content type is shown: as an icon with a localized label, or through the
 * separate show view. SetCategory is the entry point, and each branch that turns one of the two on
 * turns the other off, so they are not shown together. The icon and label come from the settings,
 * which have to be set before SetCategory is called.
 */
#include "src/series/cards/ContentCategoryTag.h"

#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/logging/Vessik.h"
#include "src/series/cards/ContentCategoryTagShowView.h"

namespace Orvane::Series {

namespace {

std::string_view CategoryName(Protocol::ToonTypeSingle category)
{
    switch (category) {
    case Protocol::ToonTypeSingle::Comic:
        return "Comic";
    case Protocol::ToonTypeSingle::Novel:
        return "Novel";
    case Protocol::ToonTypeSingle::Show:
        return "Show";
    case Protocol::ToonTypeSingle::Audio:
        return "Audio";
    }
    return "Unknown";
}

} // namespace

void ContentCategoryTag::Awake()
{
    ShowView(false);
}

void ContentCategoryTag::ShowView(bool shown)
{
    if (_showView)
        _showView->GetNode().SetActive(shown);
}

void ContentCategoryTag::SetCategory(std::optional<Protocol::ToonTypeSingle> category)
{
    if (!category) {
        ShowView(false);
        TagRoot().SetActive(false);
        return;
    }
    // Without a show view, a show goes on to the settings lookup like the other types.
    if (*category == Protocol::ToonTypeSingle::Show && _showView) {
        ShowView(true);
        TagRoot().SetActive(false);
        return;
    }
    ShowView(false);
    _category = category;
    const ContentCategoryTagSettings::TagSettings* entry = _settings ? _settings->Find(*category) : nullptr;
    // Absent settings and an absent entry end alike: the tag is hidden and the category is named
    // in the log.
    if (!entry) {
        TagRoot().SetActive(false);
        Vessik::LogError("Settings for category " + std::string(CategoryName(*category)) + " are not found.",
                         LogChannel);
        return;
    }
    TagRoot().SetActive(true);
    if (_icon)
        _icon->SetSprite(entry->sprite);
    if (_label)
        _label->Localize(entry->localizationKey, std::vector<Localization::LocPair>{});
}

} // namespace Orvane::Series
