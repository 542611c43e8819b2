/*
 * Places the preview template under a cover node and sets the placement on its view. The tappable
 * variant also puts a clear image and a click forwarder on the same node. The forwarder follows
 * the view's shown state and remembers what it was at the press, so that the click can tell a tap
 * that started the clip from a tap on a running one.
 */
#include "src/series/cards/VideoPreviewSlot.h"

#include <utility>

#include "platform/input/EventHandlers.h"
#include "platform/input/ExecuteEvents.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Image.h"
#include "src/media/IVideoPreviewView.h"

namespace Orvane::Series {

namespace {

std::pair<Platform::Node*, IVideoPreviewView*> AddPreview(Platform::Node& cover, std::string placementId)
{
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    if (!templates.Contains(IVideoPreviewView::TemplateName))
        return {nullptr, nullptr};
    Platform::Node& slot = templates.Instantiate(IVideoPreviewView::TemplateName, &cover);
    auto* view = slot.GetComponent<IVideoPreviewView>();
    if (view)
        view->SetPlacementId(std::move(placementId));
    // The node is set whenever the template exists, the view only when the template carries that
    // component, so callers test the view.
    return {&slot, view};
}

// Sits beside the preview view: the press that the view takes would otherwise end the card's
// click, so a tap on a clip that was already showing is handed to the card.
class PreviewTapThrough final : public Platform::Component,
                                public Platform::IPointerDownHandler,
                                public Platform::IPointerClickHandler {
public:
    void Watch(IVideoPreviewView& view)
    {
        _state = view.OnVideoStateChanged().Subscribe([this](bool shown) { _shown = shown; });
    }
    void OnDestroy() override { _state.Reset(); }

    // Keeps the state as it was at the press: the same touch may start the clip, and reading
    // _shown at the click would then open the card on the first tap.
    void OnPointerDown(Platform::PointerEventData&) override { _shownAtPress = _shown; }
    void OnPointerClick(Platform::PointerEventData& eventData) override
    {
        if (!_shownAtPress || !GetNode().Parent())
            return;
        // The search starts at the parent because this component is a click handler too, and
        // starting at its own node would find it again.
        Platform::ExecuteEvents::ExecuteHierarchy<Platform::IPointerClickHandler>(
            GetNode().Parent(), [&](Platform::IPointerClickHandler& h) { h.OnPointerClick(eventData); });
    }

private:
    Platform::Subscription _state;
    bool _shown = false;
    bool _shownAtPress = false;
};

} // namespace

IVideoPreviewView* AddVideoPreviewView(Platform::Node& cover, std::string placementId)
{
    return AddPreview(cover, std::move(placementId)).second;
}

IVideoPreviewView* AddTappableVideoPreviewView(Platform::Node& cover, std::string placementId)
{
    auto [slot, view] = AddPreview(cover, std::move(placementId));
    if (!view)
        return nullptr;
    // Clear, but it takes the touches over the cover.
    slot->AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0));
    slot->AddComponent<PreviewTapThrough>().Watch(*view);
    return view;
}

} // namespace Orvane::Series
