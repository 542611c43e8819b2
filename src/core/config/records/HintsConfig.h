/*
 * Describes hints as a list of entries keyed by type, which callers search through TryFindHint.
 * The type can be written in JSON by name or by number, so both the enumerator values and the name
 * table at the end are part of the format.
 */
#pragma once

#include "src/core/config/ConfigBase.h"
#include "src/core/config/NamedEnumConverter.h"

#include <cstdint>
#include <vector>

namespace Orvane {

// The values run from 0 to 12 without gaps. JSON may hold the bare number, so renumbering would
// turn a stored 4 into another hint.
enum class HintType : std::int32_t {
    ReadPageScrollHint = 0,
    ReadPageShowUiHint = 1,
    ReadPageOpenMenuHint = 2,
    ReadPageChangeEpisodeHint = 3,
    SearchScreenScrollHint = 4,
    SearchScreenChooseModeHint = 5,
    NovelReadPageScrollHint = 6,
    NovelReadPageShowUiHint = 7,
    NovelReadPageOpenMenuHint = 8,
    NovelReadPageChangeEpisodeHint = 9,
    VideoScreenShowUiHint = 10,
    VideoScreenOpenMenuHint = 11,
    VideoScreenChangeEpisodeHint = 12
};

// When one coach-mark hint may be shown.
struct HintConfig {
    HintType type = HintType::ReadPageScrollHint;
    // Zero when the key is absent, as is the view count below.
    std::int32_t showLimit = 0;
    std::int32_t requiredScreenViewCount = 0;

    // Json::Fields, not Extends, because an entry is a plain struct without the config base.
    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&HintConfig::type, "type"), Json::Field(&HintConfig::showLimit, "showLimit"),
                            Json::Field(&HintConfig::requiredScreenViewCount, "requiredScreenViewCount"));
    }
};

// Coach-mark hints and the idle time before the next-episode button animates.
struct HintsConfig final : public Config::ConfigRecord<HintsConfig> {
    std::vector<HintConfig> hints{};
    float idleTimeForNextEpisodeButtonAnimationSeconds = 5.0f;

    // The first entry of the type; null when there is none.
    const HintConfig* TryFindHint(HintType type) const
    {
        // Scans in list order, so of two entries with the same type the later one is never
        // returned. The pointer leads into the vector and lasts only while the list is unchanged
        // and the record lives.
        for (const HintConfig& hint : hints)
            if (hint.type == type)
                return &hint;
        return nullptr;
    }

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&HintsConfig::hints, "hints"),
                                                 Json::Field(&HintsConfig::idleTimeForNextEpisodeButtonAnimationSeconds,
                                                             "idleTimeForNextEpisodeButtonAnimationSeconds"));
    }
};

} // namespace Orvane

// Names follow the order of the enumerators: the twelfth, VideoScreenOpenMenuHint, belongs to
// value 11. A new hint needs its name at the matching place.
ORVANE_NAMED_ENUM(Orvane::HintType, "ReadPageScrollHint", "ReadPageShowUiHint", "ReadPageOpenMenuHint",
                  "ReadPageChangeEpisodeHint", "SearchScreenScrollHint", "SearchScreenChooseModeHint",
                  "NovelReadPageScrollHint", "NovelReadPageShowUiHint", "NovelReadPageOpenMenuHint",
                  "NovelReadPageChangeEpisodeHint", "VideoScreenShowUiHint", "VideoScreenOpenMenuHint",
                  "VideoScreenChangeEpisodeHint");
