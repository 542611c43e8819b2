#pragma once

#include "platform/scene/TemplateRegistry.h"

#include <string>
#include <vector>

namespace Orvane::Cheats {

struct CheatConfigItem {
    std::string Name;
    // The page's template.
    Platform::TemplateRegistry::Builder Prefab;
    bool isEarly = false;
};

// The pages of the developer menu.
struct CheatConfig {
    std::vector<CheatConfigItem> Items;
};

} // namespace Orvane::Cheats
