#pragma once

#include <span>
#include <string>

#include "platform/input/InputEvent.h"
#include "platform/scene/Vector2.h"

namespace Platform {

class EventSystem;
class Loop;

// Scripted input for tests: every gesture goes through the event system's queue like the
// window's events and runs the frames it takes on the loop's manual clock, one event per frame.
// Positions are screen pixels from the bottom-left corner.
class TestInputDriver {
public:
    TestInputDriver(Loop& loop, EventSystem& events) : _loop(loop), _events(events) { }

    // Press and release at one point.
    void Tap(Vector2 at);
    // Press, keep still for `ms` of clock time, release.
    void PressAndHold(Vector2 at, double ms);
    // Press at `from`, move by each delta in its own frame, release where the path ends.
    void DragPath(Vector2 from, std::span<const Vector2> deltas);
    // A straight drag from `from` to `to` over `frames` moves.
    void Drag(Vector2 from, Vector2 to, int frames = 10);
    // A quick straight drag released while still moving.
    void Fling(Vector2 from, Vector2 to, int frames = 3) { Drag(from, to, frames); }
    // Wheel (or touch-pad) scrolling over a point: one event per frame with this delta.
    void Wheel(Vector2 at, Vector2 delta, int steps = 1);
    void Key(KeyCode key);
    void Back() { Key(KeyCode::Escape); }
    void Type(const std::string& text);
    void Focus(bool focused);
    // Moves the pointer without pressing (hover).
    void MoveTo(Vector2 at);

    // Low level: queue an event, then run one frame.
    void Send(InputEvent event);
    void Frame();

private:
    Loop& _loop;
    EventSystem& _events;
};

} // namespace Platform
