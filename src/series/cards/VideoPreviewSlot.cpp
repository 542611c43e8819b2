#include "src/series/cards/VideoPreviewSlot.h"

#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/media/IVideoPreviewView.h"

namespace Orvane::Series {

IVideoPreviewView* AddVideoPreviewView(Platform::Node& cover, std::string placementId)
{
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    if (!templates.Contains(IVideoPreviewView::TemplateName))
        return nullptr;
    Platform::Node& slot = templates.Instantiate(IVideoPreviewView::TemplateName, &cover);
    IVideoPreviewView* view = slot.GetComponent<IVideoPreviewView>();
    if (view)
        view->SetPlacementId(std::move(placementId));
    return view;
}

} // namespace Orvane::Series
