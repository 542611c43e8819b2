/*
 * Registers a recipe that turns a bare node into a preview: a child that draws the clip and, on
 * the root, the view that drives it.
 */
#include "src/media/preview/VideoPreviewTemplates.h"

#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/RawImage.h"
#include "src/media/IVideoPreviewView.h"
#include "src/media/preview/VideoPreviewView.h"

namespace Orvane::VideoPreviewTemplates {

void Register(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(IVideoPreviewView::TemplateName), [](Platform::Node& root) {
        root.SetName("VideoPreview");
        root.Transform().FillParent();
        Platform::Node& video = root.CreateChild("Video");
        video.Transform().FillParent();
        auto& rawImage = video.AddComponent<Platform::RawImage>();
        // Taps go to the card below.
        rawImage.SetRaycastTarget(false);
        // The view measures this image to tell whether it is on screen; with none it counts as
        // outside and does not play.
        root.AddComponent<VideoPreviewView>().SetParts(&rawImage, nullptr);
    });
}

} // namespace Orvane::VideoPreviewTemplates
