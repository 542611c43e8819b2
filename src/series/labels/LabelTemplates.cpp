/*
 * Resolves label ids to template paths, through one lookup map per kind of badge that is built
 * from the entry list on first use.
 */
#include "src/series/labels/LabelTemplates.h"

namespace Orvane::Series {

const std::string* LabelTemplates::GetRegularTemplate(std::string_view labelId) const
{
    return Find(_regularTemplates, _regularLookup, _regularBuilt, labelId);
}

const std::string* LabelTemplates::GetTimeLeftTemplate(std::string_view labelId) const
{
    return Find(_timeLeftTemplates, _timeLeftLookup, _timeLeftBuilt, labelId);
}

// The map is never changed once built, so returned pointers stay valid as long as the
// LabelTemplates object does.
const std::string* LabelTemplates::Find(const std::vector<Entry>& entries, Lookup& lookup, bool& built,
                                        std::string_view labelId)
{
    if (!built) {
        for (const Entry& entry : entries)
            lookup[entry.name] = entry.templatePath;
        built = true;
    }
    const auto found = lookup.find(labelId);
    return found == lookup.end() ? nullptr : &found->second;
}

} // namespace Orvane::Series
