/*
 * Keeps a list of owners and fades a dark shade in or out to match whether that list is empty.
 * Block and Unblock change the list, and Synchronize passes the result to the visibility
 * controller. The controller reports back through OnFadeFinished, which alone changes the blocked
 * state and tells the listeners. Update then counts the time spent in that state and logs an error
 * when it grows too long.
 */
#include "src/screens/UiBlocker.h"

#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "src/core/logging/Vessik.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Orvane {

namespace {

// The log text for an owner that gave no name: its address, as the platform prints pointers.
std::string DefaultName(const void* identity)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", identity);
    return text;
}

} // namespace

UiBlocker& UiBlocker::CreateUnder(Platform::Node& parent)
{
    Platform::Node& root = parent.CreateChild("UiBlocker");
    // Settings first: the components wake when the node turns active.
    root.SetActive(false);
    root.Transform().FillParent();
    Platform::Node& shade = root.CreateChild("Blocker");
    shade.Transform().FillParent();
    shade.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0.4f));
    auto& group = shade.AddComponent<Platform::CanvasGroup>();
    group.SetAlpha(0.0f);
    auto& controller = root.AddComponent<UI::CanvasVisibilityController>();
    controller.SetCanvasGroups({&group});
    // The component sits on the root and not on the shade, so Awake can switch the shade off
    // without switching off its own node.
    auto& blocker = root.AddComponent<UiBlocker>();
    blocker.SetBlocker(&shade);
    blocker.SetVisibilityController(&controller);
    root.SetActive(true);
    return blocker;
}

// Needs both template settings in place: the subscription made here is the only way a finished
// fade reaches OnFadeFinished.
void UiBlocker::Awake()
{
    if (_blocker)
        _blocker->SetActive(false);
    if (_visibilityController)
        _fadeFinished = _visibilityController->OnVisibilityToggleFinished().Subscribe(
            [this](bool visible) { OnFadeFinished(visible); });
}

void UiBlocker::OnDestroy()
{
    _fadeFinished.Reset();
}

// Owners are told apart by address alone, which is never dereferenced. A second Add of the same
// owner changes nothing, so its first name stays and a single Remove is enough.
bool UiBlocker::Add(const void* blockingObject, std::string name)
{
    if (IsBlockedBy(blockingObject))
        return false;
    _blockingObjects.push_back({blockingObject, name.empty() ? DefaultName(blockingObject) : std::move(name)});
    return true;
}

bool UiBlocker::Remove(const void* blockingObject)
{
    return std::erase_if(_blockingObjects, [&](const Owner& o) { return o.identity == blockingObject; }) > 0;
}

bool UiBlocker::IsBlockedBy(const void* blockingObject) const
{
    return std::any_of(_blockingObjects.begin(), _blockingObjects.end(),
                       [&](const Owner& o) { return o.identity == blockingObject; });
}

void UiBlocker::Block(const void* blockingObject, std::string name)
{
    Add(blockingObject, std::move(name));
    (void)Synchronize();
}

// The result of Add is ignored on purpose: an owner already listed still gets the task of the
// controller's current request.
Platform::Task<> UiBlocker::BlockAsync(const void* blockingObject, std::string name)
{
    Add(blockingObject, std::move(name));
    return Synchronize();
}

void UiBlocker::Unblock(const void* blockingObject)
{
    if (Remove(blockingObject))
        (void)Synchronize();
}

// While other owners remain, the list is not empty, so this asks the controller for visible again
// and no fade-out starts.
Platform::Task<> UiBlocker::UnblockAsync(const void* blockingObject)
{
    if (!Remove(blockingObject))
        return Platform::Task<>::CompletedTask();
    return Synchronize();
}

// Derives the wanted state from the list each time, so repeated calls ask for the same thing.
// Without a controller the list is still kept, but nothing fades and IsBlocked stays false.
Platform::Task<> UiBlocker::Synchronize()
{
    if (!_visibilityController)
        return Platform::Task<>::CompletedTask();
    return _visibilityController->SetVisibilityAsync(!_blockingObjects.empty());
}

void UiBlocker::OnFadeFinished(bool visible)
{
    // The state and the counters are set before the event, so a listener that reads IsBlocked sees
    // the new value.
    _isBlocked = visible;
    _blockedDuration = 0.0f;
    _nextErrorDuration = _errorMinDuration;
    _onBlockChanged.Invoke(visible);
}

void UiBlocker::Update()
{
    if (!_isBlocked)
        return;
    const Platform::Loop* loop = Platform::Loop::Current();
    _blockedDuration += loop ? static_cast<float>(loop->DeltaTime()) : 0.0f;
    // With the defaults the first report comes past 30 seconds, the next past 40, then 50. One
    // call logs at most once, even after a very long frame.
    if (_blockedDuration <= _nextErrorDuration)
        return;
    std::string owners;
    // Lists the owners of this moment, which may differ from those that started the block.
    for (const Owner& owner : _blockingObjects)
        owners += (owners.empty() ? "" : ",") + owner.name;
    const auto seconds = static_cast<long long>(std::nearbyint(_blockedDuration));
    Vessik::LogError("Blocker is showing " + std::to_string(seconds) + " seconds, blockers = " + owners, LogChannel);
    _nextErrorDuration += _errorDurationStep;
}

} // namespace Orvane
