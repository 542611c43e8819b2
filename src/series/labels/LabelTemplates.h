#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane::Series {

// Which template shows each label id: a plain badge, or a badge whose root carries a
// TimeLeftLabel counting down.
class LabelTemplates {
public:
    struct Entry {
        std::string name;
        std::string templatePath;
    };

    LabelTemplates(std::vector<Entry> regularTemplates, std::vector<Entry> timeLeftTemplates)
        : _regularTemplates(std::move(regularTemplates)), _timeLeftTemplates(std::move(timeLeftTemplates))
    {
    }

    // The template path for the id, or null. A later entry of the same id wins.
    const std::string* GetRegularTemplate(std::string_view labelId) const;
    const std::string* GetTimeLeftTemplate(std::string_view labelId) const;

private:
    using Lookup = std::map<std::string, std::string, std::less<>>;
    static const std::string* Find(const std::vector<Entry>& entries, Lookup& lookup, bool& built,
                                   std::string_view labelId);

    std::vector<Entry> _regularTemplates;
    std::vector<Entry> _timeLeftTemplates;
    mutable Lookup _regularLookup;
    mutable Lookup _timeLeftLookup;
    mutable bool _regularBuilt = false;
    mutable bool _timeLeftBuilt = false;
};

} // namespace Orvane::Series
