#pragma once

#include <string>
#include <vector>

namespace Orvane::Discovery {

// Which view template shows which block: server blocks by template id, simple blocks by the
// configured template id. Templates are paths of the template registry.
struct HomeTabBlocksSettings {
    struct TemplateData {
        std::string blockType;
        std::string templatePath;
    };

    std::vector<TemplateData> templatesData;
    std::vector<TemplateData> simpleTemplatesData;
};

} // namespace Orvane::Discovery
