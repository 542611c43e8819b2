/*
 * Fills a carousel on start by building each listed template under the carousel's node and adding
 * the panel found on it. With no carousel set it looks for one on its own node, and if there is
 * none it does nothing.
 */
#include "src/ui/carousel/InfiniteCarouselInitialItemsSetter.h"

#include "platform/scene/TemplateRegistry.h"
#include "src/core/logging/Vessik.h"
#include "src/ui/carousel/InfiniteCarousel.h"

namespace Orvane::UI {

void InfiniteCarouselInitialItemsSetter::Start()
{
    if (_carousel == nullptr)
        _carousel = GetNode().GetComponent<InfiniteCarousel>();
    if (_carousel == nullptr)
        return;
    for (const std::string& path : _initialItemsTemplates) {
        Platform::Node& node =
            Platform::TemplateRegistry::Shared().Instantiate(path, &_carousel->GetNode(), true, _instantiator);
        if (auto* panel = node.GetComponent<InfiniteCarouselPanel>()) {
            _carousel->Add(*panel);
        } else {
            // The node is destroyed so that no stray child stays under the carousel; the rest of
            // the list still loads.
            Logging::Vessik::LogError("Unable to add " + path + ": it is not a carousel panel",
                                      "InfiniteCarouselInitialItemsSetter");
            node.Destroy();
        }
    }
}

} // namespace Orvane::UI
