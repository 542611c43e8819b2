/*
 * Shows the time left while the current episode's access has an end, and hides it otherwise.
 * Enabling subscribes to title updates and starts a refresh, an update starts another, and
 * disabling ends the subscription. Refreshes run without anyone waiting for them, so they log
 * their own failures, and the token cancelled in OnDestroy stops those still waiting.
 */
#include "src/reader/navigation/ReadPageDailyPassBadge.h"

#include <exception>
#include <memory>
#include <string>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/core/logging/Vessik.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/series/ITimeLeftLabel.h"

namespace Orvane::Reader {

void ReadPageDailyPassBadge::Inject(Platform::Container& container)
{
    _instantiator = &container;
    _toonsAccessManager = container.TryResolve<Commerce::IToonsAccessManager>();
    _toonResourceWrapper = container.TryResolve<ToonResourceWrapper>();
}

void ReadPageDailyPassBadge::Awake()
{
    if (!_passLabelRoot)
        return;
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    // A label given through the settings is kept; otherwise one is built under the root if its
    // template is registered.
    if (!_passStateLabel && templates.Contains(Series::ITimeLeftLabel::TemplatePath))
        _passStateLabel =
            templates.Instantiate(Series::ITimeLeftLabel::TemplatePath, _passLabelRoot, true, _instantiator)
                .GetComponent<Series::ITimeLeftLabel>();
    // Stays hidden until a refresh finds an end.
    _passLabelRoot->SetActive(false);
}

void ReadPageDailyPassBadge::OnEnable()
{
    if (!_toonResourceWrapper)
        return;
    _toonResourceUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] { Refresh().Forget(); });
    Refresh().Forget();
}

void ReadPageDailyPassBadge::OnDisable()
{
    _toonResourceUpdated.Reset();
}

void ReadPageDailyPassBadge::OnDestroy()
{
    _destroyCancellationTokenSource.Cancel();
}

Platform::Task<> ReadPageDailyPassBadge::Refresh()
{
    if (!_toonsAccessManager || !_toonResourceWrapper || !_toonResourceWrapper->GetToonResource())
        co_return;
    // Kept in a local so that the check after the wait doesn't have to read the component, which
    // may be destroyed by then.
    const Platform::CancellationToken destroyed = _destroyCancellationTokenSource.Token();
    const int toonId = _toonResourceWrapper->ToonId();
    std::shared_ptr<Protocol::ToonAccessData> access;
    try {
        Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> fetching =
            _toonsAccessManager->GetToonAccess(toonId, false, destroyed);
        access = co_await fetching;
    } catch (const std::exception& exception) {
        if (!destroyed.IsCancellationRequested())
            Vessik::LogError(std::string("Unable to refresh the time-limited access badge, exception = ") +
                                 exception.what(),
                             "ReadPageDailyPassBadge");
        co_return;
    }
    // Without data the badge keeps its last state.
    if (destroyed.IsCancellationRequested() || !access)
        co_return;
    // Read after the wait, so the episode current now counts, not the one current when the lookup
    // began.
    const auto& current = _toonResourceWrapper->CurrentEpisodeResource();
    const std::optional<DateTime> end =
        current ? _toonsAccessManager->GetAccessExpiresAt(*access, current->id) : std::nullopt;
    if (_passLabelRoot)
        _passLabelRoot->SetActive(end.has_value());
    if (end && _passStateLabel)
        _passStateLabel->SetEndTime(*end);
}

} // namespace Orvane::Reader
