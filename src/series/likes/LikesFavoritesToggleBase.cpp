#include "src/series/likes/LikesFavoritesToggleBase.h"

#include "platform/di/Container.h"
#include "platform/runtime/Cancellation.h"
#include "platform/scene/Node.h"
#include "platform/ui/Toggle.h"
#include "src/series/likes/FavoritesManager.h"
#include "src/series/likes/LikesFavoritesCountManager.h"
#include "src/series/likes/LikesFavoritesCounter.h"
#include "src/series/likes/LikesManager.h"
#include "src/ui/buttons/MultiGraphicsToggleExtensions.h"

#include <utility>

namespace Orvane::Series {

// The services are looked up, not required: a reader built outside the app (its own test scope)
// shows the toggles inert; in the app a miss is recorded and the every-screen check reports it.
void LikesFavoritesToggleBase::Inject(Platform::Container& container)
{
    _countManager = container.TryResolve<LikesFavoritesCountManager>();
}

void LikesFavoritesToggleBase::Awake()
{
    if (!_toggle)
        _toggle = GetNode().GetComponentInChildren<Platform::Toggle>(true);
}

void LikesFavoritesToggleBase::OnEnable()
{
    if (ILikesFavoritesManagerBase* manager = ValuesManager())
        _valuesChanged = manager->OnValuesChanged().Subscribe([this] { UpdateToggleState(); });
    if (_toggle)
        _toggleChanged = _toggle->onValueChanged.Subscribe([this](bool value) { OnToggleValueChanged(value); });
    UpdateToggleState();
}

void LikesFavoritesToggleBase::OnDisable()
{
    _valuesChanged.Reset();
    _toggleChanged.Reset();
}

void LikesFavoritesToggleBase::SetToon(std::shared_ptr<Protocol::ToonResource> toon)
{
    _toonResource = std::move(toon);
    UpdateToggleState();
    if (_counter)
        _counter->SetToon(_toonResource);
}

void LikesFavoritesToggleBase::UpdateToggleState()
{
    if (!_toggle)
        return;
    ILikesFavoritesManagerBase* manager = ValuesManager();
    // Asking queues a title whose flag is not known yet; it shows off until it is.
    const bool isOn = _toonResource && manager && manager->GetValue(_toonResource->id).value_or(false);
    UI::MultiGraphicsToggleExtensions::SetIsOnWithoutNotifyWithMultiGraphicsSupport(_toggle, isOn);
}

void LikesFavoritesToggleBase::OnToggleValueChanged(bool value)
{
    ILikesFavoritesManagerBase* manager = ValuesManager();
    if (!_toonResource || !manager || !_countManager) {
        // Nothing to set: the switch goes back to what it shows.
        UpdateToggleState();
        return;
    }
    const int toonId = _toonResource->id;
    const int count = _countManager->GetCount(_toonResource, Type());
    _countManager->ModifyLocalValue(toonId, value ? count + 1 : count - 1, Type());
    // An older count answer must not undo the shift.
    _countManager->CancelUpdate(toonId);
    SendChoiceAsync(manager, _countManager, toonId, value, DestroyCancellationToken()).Forget();
}

Platform::Task<> LikesFavoritesToggleBase::SendChoiceAsync(ILikesFavoritesManagerBase* manager,
                                                           LikesFavoritesCountManager* counts, int toonId, bool value,
                                                           Platform::CancellationToken lifetime)
{
    const Platform::Task<> sending = manager->SetValueAsync(toonId, value);
    co_await sending;
    // The services outlive the screens; a toggle gone with its screen asks for nothing more.
    if (!lifetime.IsCancellationRequested())
        counts->RequestUpdate(toonId);
}

void LikesToggle::Inject(Platform::Container& container)
{
    LikesFavoritesToggleBase::Inject(container);
    _likesManager = container.TryResolve<LikesManager>();
}

void FavoritesToggle::Inject(Platform::Container& container)
{
    LikesFavoritesToggleBase::Inject(container);
    _favoritesManager = container.TryResolve<FavoritesManager>();
}

} // namespace Orvane::Series
