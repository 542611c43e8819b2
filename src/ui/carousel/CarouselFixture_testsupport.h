#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/input/EventHandlers.h"
#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/render/Color.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "src/ui/DragRecorder_testsupport.h"
#include "src/ui/carousel/InfiniteCarouselIndicatorDot.h"
#include "src/ui/carousel/InfiniteCarouselPanel.h"

namespace Orvane::UI::Testing {

// A panel that keeps the selection levels it was given.
class RecordingPanel : public InfiniteCarouselPanel {
public:
    float selected = -1.0f;
    void SetSelected(float value) override { selected = value; }
};

inline void Place(Platform::Node& node, float x, float y, float w, float h)
{
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({x, y});
    rect.SetSizeDelta({w, h});
}

// Registers a page dot template: 8 x 8, 24 wide when on, a full change in 0.2 s. Unregister it
// when done.
inline void RegisterDotTemplate(const std::string& path, Platform::Color on, Platform::Color off)
{
    Platform::TemplateRegistry::Shared().Register(path, [on, off](Platform::Node& root) {
        Place(root, 0, 0, 8, 8);
        auto& image = root.AddComponent<Platform::Image>();
        auto& dot = root.AddComponent<InfiniteCarouselIndicatorDot>();
        dot.SetButton(&root.AddComponent<Platform::Button>());
        dot.SetImage(&image);
        dot.SetLooks(on, off, 24.0f, 8.0f);
        dot.SetAnimationTime(0.2f);
    });
}

// A screen of `width` x `height` pixels with a canvas taking taps, frames of 10 ms on the
// manual clock, and a parent node that records the drags passed up to it.
struct CanvasFixture {
    CanvasFixture(int width, int height)
    {
        Platform::Screen::SetSize(width, height);
        loop.SetManualFrameStep(10.0);
        canvasNode.AddComponent<Platform::Canvas>();
        canvasNode.AddComponent<Platform::GraphicRaycaster>();
        Place(parentNode, 0, 0, static_cast<float>(width), static_cast<float>(height));
        parent = &parentNode.AddComponent<DragRecorder>();
    }
    ~CanvasFixture() { Platform::Screen::Reset(); }
    CanvasFixture(const CanvasFixture&) = delete;
    CanvasFixture& operator=(const CanvasFixture&) = delete;

    // A panel node under the canvas, not yet in a carousel.
    RecordingPanel& MakePanel(const std::string& name)
    {
        Platform::Node& node = canvasNode.CreateChild(name);
        node.AddComponent<Platform::Image>();
        return node.AddComponent<RecordingPanel>();
    }

    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::EventSystem events{loop};
    Platform::TestInputDriver input{loop, events};
    Platform::Node& canvasNode = scene.CreateNode("Canvas");
    Platform::Node& parentNode = canvasNode.CreateChild("Parent");
    DragRecorder* parent = nullptr;
};

// Drives a carousel's drag handlers by hand, as the event system does (every begin-drag is
// followed by a drag of the same movement), with `ms` of manual clock before each movement.
template <class TCarousel>
class ManualSwipe {
public:
    ManualSwipe(Platform::Loop& loop, TCarousel& carousel) : _loop(loop), _carousel(carousel)
    {
        _data.pressPosition = {500, 150};
        _data.position = _data.pressPosition;
    }

    void Move(double ms, Platform::Vector2 delta)
    {
        if (ms > 0.0)
            _loop.Advance(ms);
        _data.delta = delta;
        _data.position += delta;
        if (!_begun) {
            _begun = true;
            _carousel.OnBeginDrag(_data);
        }
        _carousel.OnDrag(_data);
    }
    void Release(double ms = 0.0)
    {
        if (ms > 0.0)
            _loop.Advance(ms);
        _carousel.OnEndDrag(_data);
    }

private:
    Platform::Loop& _loop;
    TCarousel& _carousel;
    Platform::PointerEventData _data;
    bool _begun = false;
};

} // namespace Orvane::UI::Testing
