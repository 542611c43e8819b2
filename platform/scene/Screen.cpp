/*
 * Holds one process-wide set of screen values; setters overwrite it and getters read whatever was
 * set last, with phone-sized defaults until then.
 */
#include "platform/scene/Screen.h"

namespace Platform {

namespace {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    Rect safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    float dpi = 420.0f;
};

ScreenState& State()
{
    static ScreenState state;
    return state;
}

} // namespace

int Screen::Width()
{
    return State().width;
}
int Screen::Height()
{
    return State().height;
}
Rect Screen::SafeArea()
{
    return State().safeArea;
}
ScreenOrientation Screen::Orientation()
{
    return State().orientation;
}
float Screen::Dpi()
{
    return State().dpi;
}

void Screen::SetSize(int width, int height)
{
    // Sides are at least 1: SetSize(0, 50) stores 1 x 50.
    State().width = width > 0 ? width : 1;
    State().height = height > 0 ? height : 1;
    // Uses the clamped sides and replaces an earlier safe area, so a custom one has to be set
    // after the size.
    State().safeArea = Rect(0.0f, 0.0f, static_cast<float>(State().width), static_cast<float>(State().height));
}

void Screen::SetSafeArea(Rect area)
{
    // Stored as given, without clipping to the screen.
    State().safeArea = area;
}

void Screen::SetOrientation(ScreenOrientation orientation)
{
    State().orientation = orientation;
}

void Screen::SetDpi(float dpi)
{
    State().dpi = dpi;
}

void Screen::Reset()
{
    State() = ScreenState{};
}

} // namespace Platform
