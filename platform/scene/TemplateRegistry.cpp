/*
 * Turns a registered path into a live subtree: look up the builder, build under the scene's
 * staging node, inject, then move the root to its real parent. That last move is what lets an
 * active subtree wake, so every step that must precede Awake comes before it.
 */
#include "platform/scene/TemplateRegistry.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <stdexcept>

namespace Platform {

TemplateRegistry& TemplateRegistry::Shared()
{
    static TemplateRegistry registry;
    return registry;
}

void TemplateRegistry::Register(std::string path, Builder builder)
{
    _builders[std::move(path)] = std::move(builder);
}

bool TemplateRegistry::Contains(std::string_view path) const
{
    return _builders.find(path) != _builders.end();
}

void TemplateRegistry::Unregister(std::string_view path)
{
    if (auto it = _builders.find(path); it != _builders.end())
        _builders.erase(it);
}

// The map keeps its keys ordered, so the paths come out sorted.
std::vector<std::string> TemplateRegistry::Paths() const
{
    std::vector<std::string> paths;
    paths.reserve(_builders.size());
    for (const auto& [path, builder] : _builders)
        paths.push_back(path);
    return paths;
}

Node& TemplateRegistry::Instantiate(std::string_view path, Node* parent, bool active, Container* container)
{
    const auto it = _builders.find(path);
    if (it == _builders.end())
        throw std::out_of_range("Unable to instantiate the template \"" + std::string(path) +
                                "\": it is not registered");
    // A given parent decides the scene, even when another one is current.
    Scene* scene = parent ? &parent->GetScene() : Scene::Current();
    if (!scene)
        throw std::logic_error("Unable to instantiate the template \"" + std::string(path) + "\": there is no scene");

    // Names the root after the last segment: "Popups/UniversalPopup" gives "UniversalPopup", and a
    // path without a slash is used whole.
    const std::size_t slash = path.rfind('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    // Built under the inactive staging node, so nothing wakes before injection.
    Node& root = scene->CreateNode(std::move(name), &scene->Staging());
    try {
        it->second(root);
        if (container)
            InjectSubtree(root, *container);
    } catch (...) {
        scene->DiscardUnbuilt(root);
        throw;
    }
    // Must precede the move, or the subtree would wake on leaving staging.
    if (!active)
        root.SetActive(false);
    root.SetParent(parent, false);
    return root;
}

void InjectSubtree(Node& root, Container& container)
{
    for (std::size_t i = 0; i < root.ComponentCount(); ++i) {
        Component& c = root.GetComponentAt(i);
        if (c._injected)
            continue;
        // Set before the call, so an Inject that throws or comes back to this subtree is not
        // repeated.
        c._injected = true;
        c.Inject(container);
    }
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
        InjectSubtree(*root.GetChild(i), container);
}

} // namespace Platform
