/*
 * Runs a hint from invisible to destroyed: Awake makes it transparent and listens for taps, Start
 * fades it in and stamps the time, and Close answers a tap only once the stay time has passed.
 * Without a canvas group both fades are skipped and the same end states are reached at once.
 */
#include "src/screens/hints/Hint.h"

#include "platform/runtime/Loop.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "src/ui/helpers/PointerClickHelper.h"

namespace Orvane {

void Hint::Awake()
{
    if (_canvasGroup != nullptr)
        _canvasGroup->SetAlpha(0.0f);
    if (_pointerClickHelper != nullptr)
        _click = _pointerClickHelper->OnPointerClick().Subscribe([this] { Close(); });
}

void Hint::Start()
{
    if (_canvasGroup == nullptr) {
        _shown = true;
        _showTimeStamp = Now();
        return;
    }
    Platform::TweenBindings::FadeTo(*_canvasGroup, 1.0f, _fadeDuration).SetLink(GetNode()).OnComplete([this] {
        _shown = true;
        _showTimeStamp = Now();
    });
}

void Hint::Close()
{
    // A tap that comes with the fade-in is the tap that opened the screen, not an answer to the hint.
    if (!_shown || Now() - _showTimeStamp < _hintStaySeconds)
        return;
    auto finish = [this] {
        GetNode().Destroy();
        _onClose.Invoke(_hintType);
    };
    if (_canvasGroup == nullptr) {
        finish();
        return;
    }
    // _shown stays true during the fade-out, so a further tap gets here again; the earlier fade is
    // killed so that two do not run on one group.
    Platform::Tweens::Kill(_canvasGroup);
    Platform::TweenBindings::FadeTo(*_canvasGroup, 0.0f, _fadeDuration).SetLink(GetNode()).OnComplete(finish);
}

double Hint::Now() const
{
    const Platform::Loop* loop = Platform::Loop::Current();
    return loop != nullptr ? loop->RealtimeSinceStartup() : 0.0;
}

} // namespace Orvane
