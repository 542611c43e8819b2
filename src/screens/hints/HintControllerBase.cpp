/*
 * Keeps a queue of hint types and turns its front into a live hint when none is showing.
 * ProcessScreenOpen lets the mode fill the queue and starts the first hint; from then on each
 * close starts the next, until the queue is empty. The hint service decides whether a type is due
 * and takes the analytics events; without one, nothing is queued.
 */
#include "src/screens/hints/HintControllerBase.h"

#include "platform/di/Container.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/hints/Hint.h"
#include "src/screens/hints/HintService.h"

#include <algorithm>

namespace Orvane {

void HintControllerBase::Inject(Platform::Container& container)
{
    _instantiator = &container;
    // A service set beforehand wins over the container's.
    if (_hintService == nullptr)
        _hintService = container.TryResolve<HintService>();
}

void HintControllerBase::TryEnqueueHint(HintType type, int screenViewCount)
{
    if (_hintService == nullptr || !_hintService->NeedToShowHint(type, screenViewCount) ||
        IsHintQueuedOrAlreadyShowing(type))
        return;
    _hintQueue.push_back(type);
}

void HintControllerBase::ShowNextHint()
{
    if (_isHintShowing)
        return;
    while (!_hintQueue.empty()) {
        const HintType type = _hintQueue.front();
        const HintTemplate* hintTemplate = FindHintTemplate(type);
        Hint* hint = hintTemplate != nullptr ? Instantiate(*hintTemplate) : nullptr;
        if (hint == nullptr) {
            // A screen without this coach mark must not hold back the hints queued after it.
            Vessik::LogError("Unable to show the hint " + HintService::TypeName(type) +
                                 ": the screen has no template "
                                 "for it",
                             LogChannel);
            _hintQueue.erase(_hintQueue.begin());
            continue;
        }
        hint->Init(type);
        _hintClosed = hint->OnClose().Subscribe([this](HintType closed) { OnHintClosed(closed); });
        _currentHint = type;
        _currentHintView = hint;
        // Taken off only now, when the hint exists; from here on _currentHint keeps the type from
        // being queued again.
        _hintQueue.erase(_hintQueue.begin());
        _isHintShowing = true;
        if (_hintService != nullptr)
            _hintService->SendHintShowedEvent(type, _analyticsScreenId);
        return;
    }
}

Hint* HintControllerBase::Instantiate(const HintTemplate& hintTemplate)
{
    if (!hintTemplate.Template || _hintContainer == nullptr)
        return nullptr;
    Platform::Node& node = _hintContainer->CreateChild("Hint");
    // Inactive while it is built and injected, so that the hint's Awake finds its parts set when
    // the node is activated below.
    node.SetActive(false);
    hintTemplate.Template(node);
    auto* hint = node.GetComponent<Hint>();
    if (hint == nullptr) {
        node.Destroy();
        return nullptr;
    }
    if (_instantiator != nullptr)
        Platform::InjectSubtree(node, *_instantiator);
    node.SetActive(true);
    return hint;
}

void HintControllerBase::OnHintClosed(HintType type)
{
    _hintClosed.Reset();
    _isHintShowing = false;
    _currentHintView = nullptr;
    if (_hintService != nullptr) {
        _hintService->IncHintViewCount(type);
        _hintService->SendHintHiddenEvent(type, _analyticsScreenId);
    }
    // Until this line the closing type still counts as showing and cannot be queued again.
    // Clearing it after ShowNextHint would wipe the type of the hint just started.
    _currentHint.reset();
    ShowNextHint();
}

void HintControllerBase::ProcessScreenOpen()
{
    if (_controllerMode == nullptr || !_controllerMode->ProcessScreenOpen())
        return;
    _controllerMode->EnqueueHintsOnScreenOpen();
    ShowNextHint();
}

const HintTemplate* HintControllerBase::FindHintTemplate(HintType type) const
{
    // The first entry wins when a type occurs twice. The result points into the vector, so it
    // holds only until the templates are replaced.
    const auto found = std::find_if(_hintTemplates.begin(), _hintTemplates.end(),
                                    [type](const HintTemplate& pair) { return pair.Type == type; });
    return found != _hintTemplates.end() ? &*found : nullptr;
}

bool HintControllerBase::IsHintQueuedOrAlreadyShowing(HintType type) const
{
    return _currentHint == type || std::find(_hintQueue.begin(), _hintQueue.end(), type) != _hintQueue.end();
}

} // namespace Orvane
