/*
 * Lays out the like, favorite and share parts in equal columns and ties them to the episode being
 * read. Build creates the parts that are registered and hands them to the panel; Inject later
 * supplies the services, and Start does the first setup and subscribes. After that, resource
 * updates refresh the toggles, which work on the whole title, while a change of current episode
 * refreshes the share button, which needs the episode and its content version.
 */
#include "src/reader/endrows/ReadPageUserActionsPanel.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/engagement/IShareButton.h"
#include "src/engagement/ISharingManager.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/series/ILikesFavoritesToggle.h"

#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace Orvane::Reader {

ReadPageUserActionsPanel& ReadPageUserActionsPanel::Build(Platform::Node& root, Platform::TemplateRegistry& templates)
{
    auto& panel = root.AddComponent<ReadPageUserActionsPanel>();
    const std::string_view paths[] = {Series::ILikesFavoritesToggle::LikesToggleTemplate,
                                      Series::ILikesFavoritesToggle::FavoritesToggleTemplate,
                                      Analytics::IShareButton::ShareButtonTemplate};
    std::vector<Series::ILikesFavoritesToggle*> toggles;
    Analytics::IShareButton* shareButton = nullptr;
    // Divides by the number of paths, not of registered templates: with three paths the second
    // column runs from 1/3 to 2/3. A part that is not registered leaves its column empty and the
    // others keep their places.
    const float slotWidth = 1.0f / static_cast<float>(std::size(paths));
    for (std::size_t i = 0; i < std::size(paths); ++i) {
        if (!templates.Contains(paths[i]))
            continue;
        Platform::Node& slot = root.CreateChild("Slot" + std::to_string(i));
        Platform::RectTransform& rect = slot.Transform();
        rect.SetAnchorMin({slotWidth * static_cast<float>(i), 0});
        rect.SetAnchorMax({slotWidth * static_cast<float>(i + 1), 1});
        rect.SetOffsetMin({0, 0});
        rect.SetOffsetMax({0, 0});
        Platform::Node& part = templates.Instantiate(paths[i], &slot);
        // Anchoring to a single point in the middle lets the part keep its template's size and not
        // stretch with the slot.
        part.Transform().SetAnchorMin({0.5f, 0.5f});
        part.Transform().SetAnchorMax({0.5f, 0.5f});
        part.Transform().SetAnchoredPosition({0, 0});
        // What a part is gets decided by its component, not by its index, so the order of the
        // paths affects only the layout.
        if (auto* toggle = part.GetComponent<Series::ILikesFavoritesToggle>())
            toggles.push_back(toggle);
        if (auto* share = part.GetComponent<Analytics::IShareButton>())
            shareButton = share;
    }
    panel.SetParts(std::move(toggles), shareButton);
    return panel;
}

void ReadPageUserActionsPanel::Inject(Platform::Container& container)
{
    auto* wrapper = container.TryResolve<ToonResourceWrapper>();
    auto* requestController = container.TryResolve<IReadPageRequestController>();
    if (!wrapper || !requestController)
        return;
    // The sharing manager may be null, in which case the toggles still work and the share button
    // is not set up.
    Construct(container.TryResolve<Analytics::ISharingManager>(), *wrapper, *requestController);
}

void ReadPageUserActionsPanel::Start()
{
    if (!_toonResourceWrapper)
        return;
    _toonResourceUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] { SetupToggles(); });
    _currentEpisodeChanged = _toonResourceWrapper->OnCurrentEpisodeChanged().Subscribe([this] { SetupShareButton(); });
    // The subscriptions bring only later changes, so the present state is applied once by hand.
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
    // Without a current episode the toggles are given null, so that they do not stay on the former
    // title.
    const auto& episode = _toonResourceWrapper->CurrentEpisodeResource();
    for (Series::ILikesFavoritesToggle* toggle : _toggles)
        if (toggle)
            toggle->SetToon(episode ? episode->toon : nullptr);
}

void ReadPageUserActionsPanel::SetupShareButton()
{
    // Asked anew at each episode change, so sharing that is switched on later takes effect with
    // the next change.
    if (!_shareButton || !_sharingManager || !_sharingManager->IsSharingEnabled())
        return;
    const auto& episode = _toonResourceWrapper->CurrentEpisodeResource();
    if (!episode)
        return;
    _shareButton->Init(episode, _requestController->GetContentVersion(episode->id));
}

} // namespace Orvane::Reader
