/*
 * Holds two formatting values for novel chapters and ties each to its JSON key.
 */
#pragma once

#include "src/core/config/ConfigBase.h"

#include <string>

namespace Orvane {

// Paragraph spacing and prefix of novel chapters.
struct NovelFormatConfig final : public Config::ConfigRecord<NovelFormatConfig> {
    // A factor, so the default 1 leaves the height as it is, while 1.5 makes it half as tall
    // again.
    float separatorHeightMultiplier = 1.0f;
    std::string paragraphPrefix{};

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&NovelFormatConfig::separatorHeightMultiplier, "separatorHeightMultiplier"),
            Json::Field(&NovelFormatConfig::paragraphPrefix, "paragraphPrefix"));
    }
};

} // namespace Orvane
