/*
 * Writes one title's count into a text and keeps it current while the component is enabled.
 * Enabling subscribes to the count manager, disabling unsubscribes, and a new title redraws at
 * once.
 */
#include "src/series/likes/LikesFavoritesCounter.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "src/core/util/NumbersDisplayExtensions.h"
#include "src/series/likes/LikesFavoritesCountManager.h"

#include <utility>

namespace Orvane::Series {

void LikesFavoritesCounter::Inject(Platform::Container& container)
{
    // Looked up as the toggles look up theirs.
    _countManager = container.TryResolve<LikesFavoritesCountManager>();
}

void LikesFavoritesCounter::Awake()
{
    // A text set beforehand is kept.
    if (!_counterText)
        _counterText = GetNode().GetComponentInChildren<Platform::Text>(true);
}

void LikesFavoritesCounter::OnEnable()
{
    if (_countManager)
        _valuesChanged = _countManager->OnValuesChanged().Subscribe([this] { UpdateCount(); });
    // Catches up with changes announced while the counter was disabled and not subscribed.
    UpdateCount();
}

void LikesFavoritesCounter::OnDisable()
{
    _valuesChanged.Reset();
}

void LikesFavoritesCounter::SetToon(std::shared_ptr<Protocol::ToonResource> toon)
{
    _toon = std::move(toon);
    UpdateCount();
}

void LikesFavoritesCounter::UpdateCount()
{
    if (!_counterText)
        return;
    // Blanks the text, so a counter whose title is taken away doesn't keep showing the old number.
    if (!_toon || !_countManager) {
        _counterText->SetText({});
        return;
    }
    _counterText->SetText(
        Extensions::NumbersDisplayExtensions::To1kString(_countManager->GetCount(_toon, _counterType)));
}

} // namespace Orvane::Series
