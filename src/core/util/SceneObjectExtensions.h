#pragma once
#include <string>

#include "platform/scene/Node.h"

namespace Orvane {

class SceneObjectExtensions {
public:
    SceneObjectExtensions() = delete;
    // Names from the root down, joined by "/".
    static std::string GetPath(const Platform::Node& node) { return node.Path(); }
};

} // namespace Orvane
