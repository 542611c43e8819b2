/*
 * Turns a back key press seen in Tick into a call on one receiver. Two handlers share the early
 * screen stack, and the regular one stands back both while that stack holds screens and for the
 * rest of a frame in which it changed. This works only if the early handler ticks first.
 */
#include "src/screens/BackButtonHandler.h"

#include "platform/input/Input.h"
#include "platform/runtime/Loop.h"
#include "src/screens/IScreenManager.h"

#include <algorithm>

namespace Orvane {

BackButtonHandler::BackButtonHandler(IScreenManager& screenManager, IScreenManager& earlyScreenManager,
                                     Ugmc::IWebViewService& webViewService, BackKeyProbe backKeyDown)
    : _screenManager(screenManager), _earlyScreenManager(earlyScreenManager), _webViewService(webViewService),
      _backKeyDown(backKeyDown ? std::move(backKeyDown) : &Platform::Input::BackKeyDown)
{
    _earlyStackChanged = _earlyScreenManager.OnScreensStackChanged().Subscribe([this] {
        const Platform::Loop* loop = Platform::Loop::Current();
        _earlyStackChangedFrame = loop ? loop->FrameCount() : -1;
    });
}

void BackButtonHandler::Tick()
{
    if (_backKeyDown && _backKeyDown())
        OnBackKey();
}

void BackButtonHandler::OnBackKey()
{
    if (!_earlyScreenManager.Screens().empty())
        return;
    const Platform::Loop* loop = Platform::Loop::Current();
    // If the early handler closes the last popup in frame 120, the stack is already empty here,
    // but the recorded 120 still matches and the press is dropped. A press in frame 121 passes.
    if (loop && loop->FrameCount() == _earlyStackChangedFrame)
        return;
    if (_webViewService.IsWebViewOpened()) {
        _webViewService.ProcessBackButtonPress();
        return;
    }
    if (!_overlays.empty()) {
        _overlays.back()->OnBackButtonPressed();
        return;
    }
    if (BaseScreen* top = _screenManager.GetTopScreen())
        top->OnBackButtonPressed();
}

// Adding an overlay again does not raise it: after A, B, A the list is A, B and B still takes the
// key.
void BackButtonHandler::AddOverlay(IScreenOverlay& screenOverlay)
{
    if (std::find(_overlays.begin(), _overlays.end(), &screenOverlay) == _overlays.end())
        _overlays.push_back(&screenOverlay);
}

// The list holds plain pointers, so an overlay must be removed before it is destroyed. Removing
// one that is not listed does nothing.
void BackButtonHandler::RemoveOverlay(IScreenOverlay& screenOverlay)
{
    std::erase(_overlays, &screenOverlay);
}

EarlyScreensBackButtonHandler::EarlyScreensBackButtonHandler(IScreenManager& earlyScreenManager,
                                                             BackKeyProbe backKeyDown)
    : _earlyScreenManager(earlyScreenManager),
      _backKeyDown(backKeyDown ? std::move(backKeyDown) : &Platform::Input::BackKeyDown)
{
}

void EarlyScreensBackButtonHandler::Tick()
{
    if (_backKeyDown && _backKeyDown())
        OnBackKey();
}

void EarlyScreensBackButtonHandler::OnBackKey()
{
    if (BaseScreen* top = _earlyScreenManager.GetTopScreen())
        top->OnBackButtonPressed();
}

} // namespace Orvane
