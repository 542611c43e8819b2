#pragma once

#include "platform/scene/Node.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Container;

// Stored screens, popups and cards: builder functions registered under their resource path
// ("Popups/UniversalPopup"). A builder fills the given root node (name, components, children);
// it runs while the node is outside the active hierarchy, so no Awake happens during building.
class TemplateRegistry {
public:
    using Builder = std::function<void(Node& root)>;

    // The registry the app registers its templates with.
    static TemplateRegistry& Shared();

    // Replaces an earlier builder of the same path.
    void Register(std::string path, Builder builder);
    bool Contains(std::string_view path) const;
    void Unregister(std::string_view path);
    std::vector<std::string> Paths() const;

    // Builds a fresh subtree under `parent` (a scene root when null), keeping the template's
    // local placement. Every component is injected from `container` (when given) before any
    // Awake; then the root is activated unless `active` is false, in which case Awake waits
    // for its first activation. Throws std::out_of_range for an unknown path; a builder that
    // throws leaves nothing behind.
    Node& Instantiate(std::string_view path, Node* parent = nullptr, bool active = true,
                      Container* container = nullptr);

    // The component T on the new root (null when the template has none there).
    template <class T>
    T* Instantiate(std::string_view path, Node* parent, bool active = true, Container* container = nullptr)
    {
        return Instantiate(path, parent, active, container).template GetComponent<T>();
    }

private:
    std::map<std::string, Builder, std::less<>> _builders;
};

// Calls Inject on every component below `root` (inactive ones included) that has not been
// injected yet, so a subtree is never injected twice.
void InjectSubtree(Node& root, Container& container);

} // namespace Platform
