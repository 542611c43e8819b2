#pragma once

#include "platform/scene/Rect.h"

namespace Platform {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The device screen in pixels. The app reads it; tests and the window set it.
class Screen {
public:
    static int Width();
    static int Height();
    // The part of the screen clear of notches and system bars, in pixels from the bottom-left.
    static Rect SafeArea();
    static ScreenOrientation Orientation();
    static float Dpi();

    // Also resets the safe area to the full screen.
    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area);
    static void SetOrientation(ScreenOrientation orientation);
    static void SetDpi(float dpi);
    // Back to the phone-sized default (1080 x 1920 portrait, full safe area).
    static void Reset();
};

} // namespace Platform
