/*
 * Validates the home feed from the outside in: first the list of simple slugs, then the five
 * categories in a fixed order. Each failure is logged with its reason, and the first failing stage
 * ends the check.
 */
#include "src/core/config/records/HomeTabConfig.h"

#include "src/core/logging/Vessik.h"

#include <unordered_set>

namespace Orvane {

namespace {

bool IsCategoryValid(const std::optional<CategoryConfig>& category, std::string_view name)
{
    // Logs and returns false, so each rule below can leave in one statement.
    const auto fail = [&](std::string_view reason) {
        Vessik::LogError(std::string(name) + std::string(reason), HomeTabConfig::LogChannel);
        return false;
    };
    // Presence is tested before the lists are dereferenced; an empty list passes.
    if (!category)
        return fail(": Category config is null");
    if (!category->blocks)
        return fail(": Category blocks are null");
    if (!category->navigationButtons)
        return fail(": Category navigation buttons are null");
    // The views point into the strings of the category, which outlive this set.
    std::unordered_set<std::string_view> slugs;
    for (const std::string& slug : *category->blocks) {
        if (slug.empty())
            return fail(": One of the entries in blocks list is null or empty");
        if (!slugs.insert(slug).second)
            return fail(": The list of blocks contains multiple of this slug: " + slug);
    }
    return true;
}

} // namespace

bool HomeTabConfig::IsValid()
{
    if (!simpleTemplateIdsForSlugs) {
        Vessik::LogError("simpleTemplateIdsForSlugs is null", LogChannel);
        return false;
    }
    // Shared by all entries, so a slug may not repeat within one template or across two.
    std::unordered_set<std::string_view> seen;
    std::string duplicates;
    for (const SimpleTemplateIdForSlugs& entry : *simpleTemplateIdsForSlugs) {
        if (!entry.blockSlugs) {
            Vessik::LogError("simpleTemplateIdsForSlugs: an entry has no blockSlugs", LogChannel);
            return false;
        }
        for (const std::string& slug : *entry.blockSlugs) {
            // Repeats are collected for a single message: entries [a,b] and [b,c,a] log "b, a".
            if (!seen.insert(slug).second)
                duplicates += (duplicates.empty() ? "" : ", ") + slug;
        }
    }
    if (!duplicates.empty()) {
        Vessik::LogError("simpleTemplateIdsForSlugs contains duplicated slugs: " + duplicates, LogChannel);
        return false;
    }
    // Short-circuiting means later categories are not checked or logged once one fails.
    return IsCategoryValid(all, "All") && IsCategoryValid(shows, "Shows") && IsCategoryValid(audio, "Audio") &&
           IsCategoryValid(toons, "Toons") && IsCategoryValid(novels, "Novels");
}

} // namespace Orvane
