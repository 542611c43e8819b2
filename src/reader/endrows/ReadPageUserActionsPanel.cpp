#include "src/reader/endrows/ReadPageUserActionsPanel.h"

#include "platform/di/Container.h"
#include "src/engagement/IShareButton.h"
#include "src/engagement/ISharingManager.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/series/ILikesFavoritesToggle.h"

namespace Orvane::Reader {

void ReadPageUserActionsPanel::Inject(Platform::Container& container)
{
    auto* wrapper = container.TryResolve<ToonResourceWrapper>();
    auto* requestController = container.TryResolve<IReadPageRequestController>();
    if (!wrapper || !requestController)
        return;
    Construct(container.TryResolve<Analytics::ISharingManager>(), *wrapper, *requestController);
}

void ReadPageUserActionsPanel::Start()
{
    if (!_toonResourceWrapper)
        return;
    _toonResourceUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] { SetupToggles(); });
    _currentEpisodeChanged = _toonResourceWrapper->OnCurrentEpisodeChanged().Subscribe([this] { SetupShareButton(); });
    SetupToggles();
    SetupShareButton();
}

void ReadPageUserActionsPanel::OnDestroy()
{
    _toonResourceUpdated.Reset();
    _currentEpisodeChanged.Reset();
}

void ReadPageUserActionsPanel::SetupToggles()
{
    const auto& episode = _toonResourceWrapper->CurrentEpisodeResource();
    for (Series::ILikesFavoritesToggle* toggle : _toggles)
        if (toggle)
            toggle->SetToon(episode ? episode->toon : nullptr);
}

void ReadPageUserActionsPanel::SetupShareButton()
{
    if (!_shareButton || !_sharingManager || !_sharingManager->IsSharingEnabled())
        return;
    const auto& episode = _toonResourceWrapper->CurrentEpisodeResource();
    if (!episode)
        return;
    _shareButton->Init(episode, _requestController->GetContentVersion(episode->id));
}

} // namespace Orvane::Reader
