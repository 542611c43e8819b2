#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Loop.h"
#include "src/backend/records/ToonResource.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"
#include "src/core/localization/LocalizationManager.h"

namespace Orvane::Reader::Testing {

// A title whose episodes have the ids given, each available in the languages given.
inline std::shared_ptr<Protocol::ToonResource> MakeToon(int toonId, std::string type,
                                                        const std::vector<std::vector<std::string>>& locales)
{
    auto toon = std::make_shared<Protocol::ToonResource>();
    toon->id = toonId;
    toon->type = std::move(type);
    toon->episodes.emplace();
    for (std::size_t i = 0; i < locales.size(); ++i) {
        auto episode = std::make_shared<Protocol::EpisodeResource>();
        episode->id = 100 + static_cast<int>(i);
        episode->number = static_cast<int>(i) + 1;
        episode->locales = locales[i];
        toon->episodes->push_back(episode);
    }
    return toon;
}

inline std::shared_ptr<Protocol::ToonResource> MakeToon(int toonId, std::string type, int episodes)
{
    return MakeToon(toonId, std::move(type), std::vector<std::vector<std::string>>(episodes, {"en"}));
}

// English as the app's language, French known too.
class ReaderLocalization {
public:
    ReaderLocalization() { manager = harness.MakeManager(Platform::SystemLanguage::English); }

    Localization::Testing::LocalizationHarness harness{
        std::string(R"({"timestamp": 1, "localizationDictionary": {"en": {"one": "x"}, "fr": {"one": "x"}}})")};
    std::unique_ptr<Localization::LocalizationManager> manager;
};

} // namespace Orvane::Reader::Testing
