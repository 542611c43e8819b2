/*
 * Runs one home feed from its configuration to the views on screen. Init stores the config, and
 * whichever of Init, Start and OnEnable first finds the feed ready calls InitInternal, which sets
 * up the request, the refresh hook and the navigation buttons. Answers go to OnResponseOrNull,
 * which clears the old views, parks the answer while the feed is hidden, and otherwise hands it to
 * BuildBlocks. The created views, the slug lookups and the focus listeners describe the same
 * views, so BuildBlocks and RemoveBlocks must keep them in step.
 */
#include "src/discovery/home/HomeTabCategoryTab.h"

#include <algorithm>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/ScrollRect.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/requests/catalogue/GetBlocksRequest.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/discovery/home/BannersCarousel.h"
#include "src/discovery/home/HomeTabBlock.h"
#include "src/discovery/home/HomeTabNavigationButton.h"
#include "src/discovery/home/HomeTabToonsCarousel.h"
#include "src/ui/ScrollRectExtensions.h"
#include "src/ui/ScrollRectRefreshIndicator.h"

namespace Orvane::Discovery {

void HomeTabCategoryTab::Inject(Platform::Container& container)
{
    Construct(&container, container.TryResolve<Protocol::IGameClient>(),
              container.TryResolve<Localization::ILocalizationManager>());
}

void HomeTabCategoryTab::Init(const CategoryConfig& config,
                              const std::vector<SimpleTemplateIdForSlugs>& simpleTemplateIdsForSlugs)
{
    _config = config;
    // Cleared first, so slugs from an earlier config don't linger. When two entries name the same
    // slug, the later one wins.
    _simpleBlockSlugsToTemplateIds.clear();
    for (const SimpleTemplateIdForSlugs& entry : simpleTemplateIdsForSlugs)
        if (entry.blockSlugs)
            for (const std::string& slug : *entry.blockSlugs)
                _simpleBlockSlugsToTemplateIds[slug] = entry.templateId;
    // A feed that isn't showing yet is left to Start or OnEnable, so a hidden feed sets up no
    // request here.
    if (GetNode().ActiveInHierarchy() && Enabled() && !_isInitialized)
        InitInternal();
}

void HomeTabCategoryTab::Start()
{
    if (_config && !_isInitialized)
        InitInternal();
}

void HomeTabCategoryTab::OnEnable()
{
    // A feed that had already started, hidden, before it got its config starts on its first showing.
    if (_config && !_isInitialized && IsStarted())
        InitInternal();
    // The flag, not the pointer, tells that an answer waits, because a null answer can be parked
    // too.
    if (!_hasDataToSetWhenEnabled)
        return;
    // Cleared before the replay, since OnResponseOrNull parks the answer again if the feed turns
    // out to be hidden.
    _hasDataToSetWhenEnabled = false;
    std::shared_ptr<Protocol::GetBlocksResponse> response = std::move(_dataToSetWhenEnabled);
    _dataToSetWhenEnabled = nullptr;
    OnResponseOrNull(std::move(response));
}

void HomeTabCategoryTab::OnDestroy()
{
    // The callbacks capture this, so they are cut off first; the request wrapper goes last, after
    // the subscription to its event.
    _responseSubscription.Reset();
    _refreshSubscription.Reset();
    _navigationClicks.clear();
    _requestWrapper.reset();
}

std::vector<std::string>
HomeTabCategoryTab::RequestedSlugs(const CategoryConfig& config,
                                   const std::unordered_map<std::string, std::string>& simpleSlugs)
{
    // Config order is kept. With blocks a, b, c and b listed as simple, the result is a, c; with
    // no block list it is empty.
    std::vector<std::string> slugs;
    if (config.blocks)
        for (const std::string& slug : *config.blocks)
            if (!simpleSlugs.contains(slug))
                slugs.push_back(slug);
    return slugs;
}

void HomeTabCategoryTab::InitInternal()
{
    // Set before the work, so a setup triggered again from inside it is refused by the callers'
    // check.
    _isInitialized = true;
    for (const auto& entry : _parts.blocksSettings.templatesData)
        _blockTypesToTemplates.emplace(entry.blockType, entry.templatePath);
    for (const auto& entry : _parts.blocksSettings.simpleTemplatesData)
        _blockTypesToSimpleTemplates.emplace(entry.blockType, entry.templatePath);

    if (_client) {
        _request = std::make_shared<Protocol::GetBlocksRequest>();
        _request->parseResponseInASeparateThread = true;
        _request->slugs = RequestedSlugs(*_config, _simpleBlockSlugsToTemplateIds);
        _requestWrapper = std::make_unique<Protocol::RequestWrapper<Protocol::GetBlocksResponse>>(_request, *_client,
                                                                                                  _localizationManager);
        _responseSubscription = _requestWrapper->OnResponseOrNull().Subscribe(
            [this](std::shared_ptr<Protocol::GetBlocksResponse> response) { OnResponseOrNull(std::move(response)); });
        if (_parts.refreshIndicator)
            _refreshSubscription = _parts.refreshIndicator->OnRefresh.Subscribe([this] {
                if (_requestWrapper)
                    _requestWrapper->Refresh();
            });
    }

    if (_config->navigationButtons && _config->blocks && _parts.navigationButtonsRoot && _instantiator) {
        const auto& blocks = *_config->blocks;
        for (const NavigationButtonSettings& settings : *_config->navigationButtons) {
            // A button whose target isn't among the feed's blocks is left out, as there would be
            // nothing to scroll to.
            if (std::find(blocks.begin(), blocks.end(), settings.blockSlug) == blocks.end())
                continue;
            auto* button = Platform::TemplateRegistry::Shared().Instantiate<HomeTabNavigationButton>(
                _parts.navigationButtonTemplate, _parts.navigationButtonsRoot, true, _instantiator);
            if (!button)
                continue;
            button->Init(settings);
            _navigationButtons.emplace_back(settings.blockSlug, button);
            _navigationClicks.push_back(
                button->OnScrollToBlock.Subscribe([this](const std::string& slug) { ScrollToBlock(slug); }));
        }
    }
    // With no buttons at all, this hides the row's container.
    UpdateNavigationRow();
}

void HomeTabCategoryTab::RemoveBlocks()
{
    for (auto& [slug, view] : _createdViews) {
        // Listeners are raw pointers, so they leave the list while the view is still there to be
        // asked for them.
        RemoveFocusListeners(*view);
        // Hidden at once, so that the layout forgets it before the end-of-frame destruction.
        view->SetActive(false);
        view->Destroy();
    }
    _createdViews.clear();
    _instantiatedBlocks.clear();
    _instantiatedSimpleBlocks.clear();
}

void HomeTabCategoryTab::OnResponseOrNull(std::shared_ptr<Protocol::GetBlocksResponse> response)
{
    // Runs even when the new answer is null or about to be parked, so the old blocks are gone
    // before the feed shows again.
    RemoveBlocks();
    if (!GetNode().ActiveInHierarchy() || !Enabled()) {
        // A second answer that comes while the feed is hidden overwrites the first; only the
        // latest is built on showing.
        _hasDataToSetWhenEnabled = true;
        _dataToSetWhenEnabled = std::move(response);
        return;
    }
    if (!response) {
        // A null answer empties the carousel too: without a response it finds no toons, removes
        // its items and switches the auto-scroller off.
        if (_parts.carousel)
            _parts.carousel->SetData(nullptr, std::string(), _parts.contentType);
        return;
    }
    BuildBlocks(response);
}

Platform::Node* HomeTabCategoryTab::CreateUnderBlocksRoot(const std::string& templatePath)
{
    if (!_parts.blocksRoot)
        return nullptr;
    // A template that can't be instantiated costs only its own view: the error is logged, null is
    // returned and the caller moves on to the next slug.
    try {
        Platform::Node& view =
            Platform::TemplateRegistry::Shared().Instantiate(templatePath, _parts.blocksRoot, true, _instantiator);
        // Appending in call order makes the children follow the configured slugs, behind old views
        // still waiting to be destroyed.
        view.SetAsLastSibling();
        return &view;
    } catch (const std::exception& error) {
        Vessik::LogError("Unable to create the view " + templatePath + ": " + error.what(), LogChannel);
        return nullptr;
    }
}

void HomeTabCategoryTab::BuildBlocks(const std::shared_ptr<Protocol::GetBlocksResponse>& response)
{
    if (_parts.carousel) {
        std::string carouselSlug;
        // The carousel shows the first block that has toons: if the first is empty and the second
        // holds four, the second is taken.
        if (response->data && response->data->carousel)
            for (const auto& block : *response->data->carousel)
                if (block && block->data && block->data->toons && !block->data->toons->empty()) {
                    carouselSlug = block->slug;
                    break;
                }
        (void)_parts.carousel->SetData(response, carouselSlug, _parts.contentType);
    }

    // Counts the banner views accepted so far, which is also the index of the next banner list in
    // the config.
    std::size_t bannerCarousels = 0;
    const std::vector<std::string> noBlocks;
    for (const std::string& slug : _config && _config->blocks ? *_config->blocks : noBlocks) {
        // A server block with a known template comes first. If the answer lacks the slug, or its
        // type has no template, the slug gets a second chance as a simple block below.
        if (const auto block = response->GetBlockBySlug(slug)) {
            const auto found = _blockTypesToTemplates.find(block->GetPrefabId());
            if (found != _blockTypesToTemplates.end()) {
                Platform::Node* view = CreateUnderBlocksRoot(found->second);
                auto* blockView = view ? view->GetComponent<HomeTabBlock>() : nullptr;
                // SetData may refuse the block; the view is then discarded without being recorded,
                // and the slug isn't tried as a simple one.
                if (blockView && blockView->SetData(response, slug, _parts.contentType)) {
                    _instantiatedBlocks[slug] = blockView;
                    _createdViews.emplace_back(slug, view);
                    AddFocusListeners(*view);
                } else if (view) {
                    view->SetActive(false);
                    view->Destroy();
                }
                continue;
            }
        }
        const auto templateId = _simpleBlockSlugsToTemplateIds.find(slug);
        if (templateId == _simpleBlockSlugsToTemplateIds.end())
            continue;
        const auto simpleTemplate = _blockTypesToSimpleTemplates.find(templateId->second);
        if (simpleTemplate == _blockTypesToSimpleTemplates.end())
            continue;
        Platform::Node* view = CreateUnderBlocksRoot(simpleTemplate->second);
        if (!view)
            continue;
        if (auto* banners = view->GetComponentInChildren<BannersCarousel>(true)) {
            // _config is set here, since without it the loop has no slugs to walk.
            const auto& contents = _config->bannerCarouselsContent;
            // With two filled banner lists, the third banner view arrives with index 2, finds no
            // list, is logged and destroyed, and the rest of the feed goes on.
            if (bannerCarousels >= contents.size() || contents[bannerCarousels].banners.empty()) {
                Vessik::LogError(std::string(TooManyBannerCarousels), LogChannel);
                view->SetActive(false);
                view->Destroy();
                continue;
            }
            banners->SetBannerIds(contents[bannerCarousels].banners);
            ++bannerCarousels;
        }
        _instantiatedSimpleBlocks[slug] = view;
        _createdViews.emplace_back(slug, view);
        AddFocusListeners(*view);
    }

    // Buttons outlive the answers and are only switched on or off, by whether this answer holds
    // their block. The row is updated afterwards because its visibility depends on them.
    for (auto& [slug, button] : _navigationButtons)
        button->GetNode().SetActive(response->GetBlockBySlug(slug) != nullptr);
    UpdateNavigationRow();
}

void HomeTabCategoryTab::AddFocusListeners(Platform::Node& view)
{
    for (ITabFocusEventsListener* listener : view.GetComponents<ITabFocusEventsListener>())
        _focusEventsListeners.push_back(listener);
}

void HomeTabCategoryTab::RemoveFocusListeners(Platform::Node& view)
{
    for (ITabFocusEventsListener* listener : view.GetComponents<ITabFocusEventsListener>())
        std::erase(_focusEventsListeners, listener);
}

void HomeTabCategoryTab::UpdateNavigationRow()
{
    if (!_parts.navigationButtonsContainer)
        return;
    // ActiveSelf looks at the button's own switch, so the result doesn't change while the row or
    // the whole feed is hidden.
    const bool anyShown = std::any_of(_navigationButtons.begin(), _navigationButtons.end(),
                                      [](const auto& entry) { return entry.second->GetNode().ActiveSelf(); });
    _parts.navigationButtonsContainer->SetActive(anyShown);
}

void HomeTabCategoryTab::OnTabFocusEnter()
{
    // A listener may rebuild the feed; the copy keeps the walk valid.
    const auto listeners = _focusEventsListeners;
    for (ITabFocusEventsListener* listener : listeners)
        listener->OnTabFocusEnter();
}

void HomeTabCategoryTab::OnTabFocusLeave()
{
    const auto listeners = _focusEventsListeners;
    for (ITabFocusEventsListener* listener : listeners)
        listener->OnTabFocusLeave();
}

void HomeTabCategoryTab::ScrollToBlock(const std::string& blockSlug)
{
    Platform::Node* view = nullptr;
    // Server blocks are looked up before simple ones; a slug with no view, such as one skipped
    // while building, leaves the scroll position alone.
    if (const auto block = _instantiatedBlocks.find(blockSlug); block != _instantiatedBlocks.end())
        view = &block->second->GetNode();
    else if (const auto simple = _instantiatedSimpleBlocks.find(blockSlug); simple != _instantiatedSimpleBlocks.end())
        view = simple->second;
    if (!view || !_parts.scrollRect)
        return;
    (void)UI::ScrollRectExtensions::SmoothFocusOnItem(*_parts.scrollRect, view->Transform(), ScrollToBlockSeconds);
}

} // namespace Orvane::Discovery
