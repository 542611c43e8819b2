/*
 * Plays scripted gestures as single raw input events. Each gesture is built on Send, which queues
 * one event and then runs a frame, so the event is waiting when that frame starts. Calls return
 * only after their frames have run, so a test can check the outcome on its next line.
 */
#include "platform/input/TestInputDriver.h"

#include <vector>

#include "platform/input/EventSystem.h"
#include "platform/runtime/Loop.h"

namespace Platform {

void TestInputDriver::Frame()
{
    _loop.RunFrames(1);
}

void TestInputDriver::Send(InputEvent event)
{
    _events.Enqueue(std::move(event));
    Frame();
}

void TestInputDriver::Tap(Vector2 at)
{
    Send(InputEvent::Down(at));
    Send(InputEvent::Up(at));
}

void TestInputDriver::PressAndHold(Vector2 at, double ms)
{
    Send(InputEvent::Down(at));
    // Counted from after the press's own frame; the wait relies on RunFrames moving this clock
    // forward.
    const double end = _loop.UnscaledTime() + ms / 1000.0;
    while (_loop.UnscaledTime() < end)
        Frame();
    Send(InputEvent::Up(at));
}

void TestInputDriver::DragPath(Vector2 from, std::span<const Vector2> deltas)
{
    Send(InputEvent::Down(from));
    Vector2 at = from;
    for (Vector2 d : deltas) {
        at += d;
        Send(InputEvent::Move(at));
    }
    Send(InputEvent::Up(at));
}

void TestInputDriver::Drag(Vector2 from, Vector2 to, int frames)
{
    if (frames < 1)
        frames = 1;
    // Equal steps: x from 0 to 100 over 10 frames gives ten deltas of 10, and 12 frames in all
    // with press and release.
    std::vector<Vector2> deltas(static_cast<std::size_t>(frames), (to - from) / static_cast<float>(frames));
    DragPath(from, deltas);
}

void TestInputDriver::Wheel(Vector2 at, Vector2 delta, int steps)
{
    for (int i = 0; i < steps; ++i)
        Send(InputEvent::Wheel(at, delta));
}

void TestInputDriver::Key(KeyCode key)
{
    Send(InputEvent::Key(key, true));
    Send(InputEvent::Key(key, false));
}

void TestInputDriver::Type(const std::string& text)
{
    Send(InputEvent::TextInput(text));
}

void TestInputDriver::Focus(bool focused)
{
    Send(InputEvent::Focus(focused));
}

void TestInputDriver::MoveTo(Vector2 at)
{
    Send(InputEvent::Move(at));
}

} // namespace Platform
