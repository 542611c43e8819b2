/*
 * Switches a set of settings sections on or off by the content type of the loaded title, at start
 * and again whenever the title resource is updated.
 */
#include "src/reader/settings/ReadPageOverlaySectionVisibilityController.h"

#include "platform/di/Container.h"
#include "src/reader/ToonResourceWrapper.h"

namespace Orvane::Reader {

void ReadPageOverlaySectionVisibilityController::Inject(Platform::Container& container)
{
    if (_toonResourceWrapper == nullptr)
        _toonResourceWrapper = container.TryResolve<ToonResourceWrapper>();
}

void ReadPageOverlaySectionVisibilityController::Start()
{
    if (_toonResourceWrapper == nullptr)
        return;
    // The title may already be loaded, in which case no update would announce it.
    Apply();
    _toonUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] { Apply(); });
}

void ReadPageOverlaySectionVisibilityController::OnDestroy()
{
    _toonUpdated.Reset();
}

void ReadPageOverlaySectionVisibilityController::Apply()
{
    const auto& toon = _toonResourceWrapper->GetToonResource();
    // No loaded title hides the sections too.
    const bool shown = toon != nullptr && toon->type == _toonType;
    for (Platform::Node* section : _sections)
        if (section != nullptr)
            section->SetActive(shown);
}

} // namespace Orvane::Reader
