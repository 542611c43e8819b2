/*
 * Drives a real SDL window, and the display built on one, by pushing hand-made SDL events into the
 * queue and running the loop for a set number of frames. A test pushes first, runs a frame so that
 * the queue is pumped, then checks clicks, focus, canvas size or the count of drawn frames. The
 * fixture opens a window for its tests, and those about the display close it so that the display
 * can open its own. Screen holds one size for the whole process, so it is reset after each test.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/render/SdlRenderer.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/window/Display.h"

namespace Platform {
namespace {

// Both sizes are above zero, so the automatic fit to the desktop is not used and the tests can
// expect 90 x 160 pixels.
Window::Options Small()
{
    Window::Options options;
    options.width = 90;
    options.height = 160;
    options.software = true;
    options.hidden = true;
    return options;
}

// The window path on SDL's dummy video driver: a real SDL window and event queue with a memory
// framebuffer, so it needs no display and runs in CI too.
class WindowTest : public ::testing::Test {
protected:
    WindowTest()
    {
        // Has to be set before Open, since SDL picks its video driver when video starts up; the
        // final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        window = Window::Open(Small(), &why);
    }
    ~WindowTest() override { Screen::Reset(); }

    void Push(SDL_Event event)
    {
        event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 what, int a = 0, int b = 0)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }

    std::string why;
    std::unique_ptr<Window> window;
    Loop loop;
    Scene scene{loop};
    EventSystem events{loop};
};

TEST_F(WindowTest, OpensAtTheRequestedSizeAndSetsTheScreen)
{
    ASSERT_NE(window, nullptr) << why;
    EXPECT_EQ(window->PixelWidth(), 90);
    EXPECT_EQ(window->PixelHeight(), 160);
    EXPECT_EQ(Screen::Width(), 90);
    EXPECT_EQ(Screen::Height(), 160);
    window->SetSize(1, 1); // never a crash, and the screen follows
    EXPECT_EQ(Screen::Width(), window->PixelWidth());
}

TEST_F(WindowTest, ClicksInTheWindowReachButtonsAndBackAndFocusArrive)
{
    ASSERT_NE(window, nullptr) << why;
    events.SetInputPump([&] { window->PumpEvents(events); });
    Node& canvas = scene.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<GraphicRaycaster>();
    Node& top = canvas.CreateChild("top");
    // The anchors span the full width and the upper half, and a zero size delta adds nothing, so
    // on the 160 pixel high canvas the button covers window rows 0 to 80: y 20 hits it and y 140
    // misses.
    top.Transform().SetAnchorMin({0, 0.5f});
    top.Transform().SetAnchorMax({1, 1});
    top.Transform().SetSizeDelta({0, 0});
    top.AddComponent<Image>();
    auto& button = top.AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    int backs = 0;
    Subscription back = events.OnBackKey().Subscribe([&] { ++backs; });
    std::vector<bool> focus;
    Subscription focused = events.OnApplicationFocus().Subscribe([&](bool f) { focus.push_back(f); });
    loop.RunFrames(1);

    // Window y grows downwards: y 20 is in the upper half, where the button is.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 45, 20));
    Push(Mouse(SDL_MOUSEBUTTONUP, 45, 20));
    loop.RunFrames(1);
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 45, 140));
    Push(Mouse(SDL_MOUSEBUTTONUP, 45, 140));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 45, 140, SDL_BUTTON_X1)); // the mouse's back button
    Push(Mouse(SDL_MOUSEBUTTONUP, 45, 140, SDL_BUTTON_X1));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    loop.RunFrames(1);
    // Of the two left clicks only the one at y 20 counts; the press and release of the back button
    // together give one back, and the lost focus gives a single false.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(focus, (std::vector<bool>{false}));
    events.SetInputPump(nullptr);
}

TEST_F(WindowTest, ClosingTheWindowQuitsAndResizingRelaysOut)
{
    ASSERT_NE(window, nullptr) << why;
    Display::Options options;
    options.softwareWindow = true;
    options.window = Small();
    window.reset(); // the display opens its own
    // No pump is set by hand here: the display has to bring the window's events in itself, or the
    // quit below would not reach the loop.
    Display display(loop, events, options);
    ASSERT_TRUE(display.IsWindowed()) << display.HeadlessReason();
    Node& canvas = scene.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();
    loop.RunFrames(1);
    EXPECT_EQ(canvas.Transform().GetRect().width, 90.0f);

    display.GetWindow()->SetSize(120, 100);
    loop.RunFrames(1);
    EXPECT_EQ(Screen::Width(), 120);
    EXPECT_EQ(canvas.Transform().GetRect().width, 120.0f);
    EXPECT_EQ(canvas.Transform().GetRect().height, 100.0f);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    loop.RunFrames(1);
    EXPECT_TRUE(loop.IsQuitRequested());
}

TEST_F(WindowTest, NothingIsDrawnWhileMinimised)
{
    ASSERT_NE(window, nullptr) << why;
    window.reset();
    Display::Options options;
    options.softwareWindow = true;
    options.window = Small();
    Display display(loop, events, options);
    ASSERT_TRUE(display.IsWindowed());
    Node& canvas = scene.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();
    Image& image = canvas.CreateChild("image").AddComponent<Image>();
    loop.RunFrames(1);
    const auto drawn = display.Presenter().DrawnFrames();

    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    loop.RunFrames(1);
    // A change that calls for a redraw, so that the unchanged count below comes from the minimised
    // window and not from a scene with nothing new to show.
    image.SetColor(Color(1, 0, 0));
    loop.RunFrames(2);
    EXPECT_EQ(display.Presenter().DrawnFrames(), drawn);
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    loop.RunFrames(1);
    // Three frames ran while minimised, yet coming back costs one draw, not one for each frame
    // missed.
    EXPECT_EQ(display.Presenter().DrawnFrames(), drawn + 1);
}

TEST(DisplayTest, WithoutAWindowFramesGoToAScreenSizedSurface)
{
    // Runs outside the fixture, so it sets the screen itself before the display takes its size and
    // resets it by hand at the end.
    Screen::SetSize(30, 50);
    Loop loop;
    Scene scene(loop);
    EventSystem events(loop);
    Display::Options options;
    options.headless = true;
    Display display(loop, events, options);
    EXPECT_FALSE(display.IsWindowed());
    loop.RunFrames(1);
    EXPECT_EQ(display.Renderer().OutputWidth(), 30);
    EXPECT_EQ(display.Renderer().OutputHeight(), 50);
    Screen::Reset();
}

} // namespace
} // namespace Platform
