/*
 * Offers the same story in other content types, as a row of elements filled from a story group
 * request. Setup is the entry point: it cancels the lookup under way, puts the elements back to
 * placeholders and starts SetupAsync, which fills them from the response and hides the spare ones.
 * ShowIfAnyElement then decides whether the whole view is seen. Elements are kept and reused
 * between titles, and a change of language runs Setup again with the remembered title.
 */
#include "src/series/page/ComicPageTryOtherFormatsView.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/LayoutElement.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/requests/catalogue/ShowToonsInAStoryGroupRequestV2.h"
#include "src/backend/resources/CoverType.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/series/page/OtherFormatElementView.h"
#include "src/series/page/PageFailures.h"

namespace Orvane::Series {

using Protocol::ToonTypeFlags;

namespace {

using TypedToon = std::pair<ToonTypeFlags, std::shared_ptr<Protocol::ToonResource>>;

// Orders by the numeric value of the type flag, highest first.
bool HigherType(const TypedToon& a, const TypedToon& b)
{
    return static_cast<int>(a.first) > static_cast<int>(b.first);
}

} // namespace

void ComicPageTryOtherFormatsView::Inject(Platform::Container& container)
{
    _instantiator = &container;
    _client = container.TryResolve<Protocol::IGameClient>();
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
}

void ComicPageTryOtherFormatsView::Awake()
{
    // The manager comes from Inject, which therefore has to run first; without one a change of
    // language goes unnoticed. The stored title is passed by value, so Setup can assign that same
    // member without losing it.
    if (_localizationManager)
        _languageChanged =
            _localizationManager->OnLanguageChanged().Subscribe([this](const std::string&) { Setup(_toonResource); });
}

void ComicPageTryOtherFormatsView::OnDestroy()
{
    // The handler captures this and must not outlive the component. The cancel below does the same
    // for a lookup still waiting: when it resumes it sees its token and returns before it touches
    // an element.
    _languageChanged.Reset();
    if (_cancellationTokenSource)
        _cancellationTokenSource->Cancel();
}

void ComicPageTryOtherFormatsView::OnRectTransformDimensionsChange()
{
    // Keeps the elements' container at least as wide as the view. Changes that arrive while the
    // view is hidden are skipped, and ShowIfAnyElement makes up for them when it shows the view.
    if (GetNode().ActiveInHierarchy() && _parts.elementsContainerLayout)
        _parts.elementsContainerLayout->SetMinWidth(Transform().GetRect().width);
}

ToonTypeFlags ComicPageTryOtherFormatsView::OtherTypesFilter(const Protocol::ToonResource& toonResource)
{
    const ToonTypeFlags own = Protocol::ToonResourceExtensions::GetToonTypeFlags(toonResource);
    if (own == ToonTypeFlags::Unknown)
        return ToonTypeFlags::All;
    // Clears the title's own bit from the full mask. If All were binary 1111 and the title's type
    // 0010, the filter would be 1101.
    return static_cast<ToonTypeFlags>(static_cast<int>(ToonTypeFlags::All) & ~static_cast<int>(own));
}

OtherFormatElementView* ComicPageTryOtherFormatsView::AddElement()
{
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    // Null means there is nowhere to put an element or nothing to make it from; SetupAsync stops
    // filling at that point.
    if (!_parts.elementsContainer || !templates.Contains(_parts.elementTemplate))
        return nullptr;
    auto* element = templates.Instantiate<OtherFormatElementView>(_parts.elementTemplate, _parts.elementsContainer,
                                                                  true, _instantiator);
    if (element)
        _elements.push_back(element);
    return element;
}

void ComicPageTryOtherFormatsView::Setup(std::shared_ptr<Protocol::ToonResource> toonResource)
{
    _toonResource = toonResource;
    if (_cancellationTokenSource)
        _cancellationTokenSource->Cancel();
    // A fresh source for each call, because a cancelled one stays cancelled. The older lookup
    // holds a token of the old source and so cannot mistake this call for its own.
    _cancellationTokenSource = std::make_unique<Platform::CancellationTokenSource>();
    // The default elements are made on first use, after the parts are set, and later calls find
    // them in the list.
    if (_elements.empty())
        for (int i = 0; i < _parts.elementsByDefault; ++i)
            AddElement();
    // The elements stand as placeholders while the story group loads.
    for (OtherFormatElementView* element : _elements) {
        element->ResetElement();
        element->GetNode().SetActive(true);
    }
    // With no title or no story group there is nothing to ask for. The check comes after the
    // cancel, so an older lookup cannot bring the view back.
    if (!toonResource || toonResource->storyGroupId.empty()) {
        GetNode().SetActive(false);
        return;
    }
    // Kept in a member so that Lookup can hand it to those who wait. The title is moved in, as
    // _toonResource already holds its own reference.
    _lookup = SetupAsync(std::move(toonResource), _cancellationTokenSource->Token());
    _lookup.Forget();
}

// Both parameters are taken by value, so the title and the token stay alive in the coroutine while
// it waits for the response.
Platform::Task<> ComicPageTryOtherFormatsView::SetupAsync(std::shared_ptr<Protocol::ToonResource> toonResource,
                                                          Platform::CancellationToken token)
{
    try {
        if (!_client)
            throw std::runtime_error("no content client");
        auto request = std::make_shared<Protocol::ShowToonsInAStoryGroupRequestV2>(toonResource->storyGroupId);
        request->typeFilter = OtherTypesFilter(*toonResource);
        request->includeFlags = Protocol::ToonIncludeFlags::Media;
        auto sending = request->SendAsync(*_client, token);
        auto response = co_await sending;
        // A newer Setup may have reset the elements during the wait, so an outdated response must
        // leave them and the view's visibility alone.
        if (token.IsCancellationRequested())
            co_return;
        std::vector<TypedToon> toons;
        if (response && response->data)
            for (const auto& toon : *response->data)
                if (toon) {
                    const ToonTypeFlags type = Protocol::ToonResourceExtensions::GetToonTypeFlags(*toon);
                    if (type != ToonTypeFlags::Unknown)
                        toons.emplace_back(type, toon);
                }
        // The stable sort keeps titles of the same type in the order of the response.
        std::stable_sort(toons.begin(), toons.end(), HigherType);
        std::size_t used = 0;
        for (const auto& [type, toon] : toons) {
            // Reuse comes before creation. With three elements, two titles fill the first two and
            // the loop below hides the third; five titles use all three and add two more.
            OtherFormatElementView* element = used < _elements.size() ? _elements[used] : AddElement();
            if (!element)
                break;
            element->GetNode().SetActive(true);
            element->Init(
                toon,
                Protocol::ToonResourceExtensions::GetCoverUrl(toon.get(), Protocol::CoverType::Horizontal, true)
                    .value_or(""),
                Protocol::ToonResourceExtensions::GetToonTypeSingle(*toon));
            ++used;
        }
        for (std::size_t i = used; i < _elements.size(); ++i)
            _elements[i]->GetNode().SetActive(false);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Being superseded or destroyed is no failure: it is neither logged nor allowed to change
        // the visibility, which now belongs to the newer call.
        if (PageFailures::IsCancellation(failure) || token.IsCancellationRequested())
            co_return;
        Vessik::LogError("Unable to add to other formats view! Reason: " + PageFailures::Describe(failure), LogChannel);
    }
    ShowIfAnyElement();
}

void ComicPageTryOtherFormatsView::ShowIfAnyElement()
{
    // Asks for each element's own flag, because the view may be hidden at this point and that
    // would make every element count as inactive in the hierarchy.
    const bool any = std::any_of(_elements.begin(), _elements.end(),
                                 [](OtherFormatElementView* element) { return element->GetNode().ActiveSelf(); });
    GetNode().SetActive(any);
    if (any && _parts.elementsContainerLayout)
        _parts.elementsContainerLayout->SetMinWidth(Transform().GetRect().width);
}

} // namespace Orvane::Series
