/*
 * Prepares what a share needs and hands it to the sharing manager when the button is pressed. Init
 * with a toon or an episode starts a preparation that finds a cover url, collects event parameters
 * and ends in the three-argument Init, which stores the result and starts LoadCover. A press
 * shares at once if the cover is ready or failed, and waits for OnCoverLoadEnded if it is loading.
 * Two cancellation sources steer this: _lifetime ends with the button, _cancellation with each
 * preparation. Code that resumes after a wait checks its token before it touches the button again.
 */
#include "src/engagement/ShareButton.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/backend/client/Client.h"
#include "src/backend/requests/catalogue/GetEpisodeByIdRequest.h"
#include "src/backend/requests/catalogue/GetToonByIdRequest.h"
#include "src/backend/resources/MediaResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/logging/Vessik.h"
#include "src/engagement/ContentEpisodeParameters.h"
#include "src/engagement/SharingManager.h"
#include "src/screens/UiBlocker.h"
#include "src/ui/ContentLoader.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/helpers/AppIcons.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Orvane::Analytics {

namespace {

// Mid-tones, as the like and favourite toggles beside it: the reader's pages are light or dark.
const Platform::Color ShareInk{0.6f, 0.6f, 0.64f, 1.0f};
const Platform::Color ShareMuted{0.55f, 0.55f, 0.6f, 1.0f};
constexpr float ShareWidth = 300.0f;
constexpr float ShareHeight = 112.0f;

// Rethrows to get at the message, as an exception_ptr can't be read directly. The pointer mustn't
// be null: rethrowing a null one is undefined, so callers test it first.
std::string DescribeFailure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

// With zero offsets the child fills the fraction of its parent between the two anchors: of the 112
// units of height, the icon from 0.4 to 1 gets 67.2 and the caption from 0 to 0.4 gets 44.8.
Platform::Node& PlacedInShareButton(Platform::Node& parent, const char* name, Platform::Vector2 min,
                                    Platform::Vector2 max)
{
    Platform::Node& node = parent.CreateChild(name);
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    return node;
}

std::optional<std::string> SharingCoverOf(const Protocol::ValueList<Protocol::MediaResource>& media)
{
    return Protocol::MediaResourceExtensions::GetCoverUrl(media, Protocol::CoverType::Sharing, false);
}

// Keeps two outcomes without a cover apart: after a cancelled request the caller has to stop,
// after a failed one it goes on and prepares a share without a picture.
struct CoverAnswer {
    bool cancelled = false;
    std::optional<std::string> cover;
};

// Asks the server for the media a resource came without; a failure is logged and leaves no cover.
template <class Response, class Request>
Platform::Task<CoverAnswer> AskSharingCover(std::shared_ptr<Request> request, Network::Client* client, const char* what,
                                            std::string_view logChannel, Platform::CancellationToken token)
{
    // The error is kept until the token has been looked at, so a request that fails after the
    // button is gone is dropped as cancelled and not logged.
    std::exception_ptr failure;
    std::shared_ptr<Response> response;
    try {
        Platform::Task<std::shared_ptr<Response>> sending = request->SendAsync(*client, token);
        response = co_await sending;
    } catch (const Platform::OperationCanceledException&) {
        co_return CoverAnswer{true, std::nullopt};
    } catch (...) {
        failure = std::current_exception();
    }
    if (token.IsCancellationRequested())
        co_return CoverAnswer{true, std::nullopt};
    if (failure) {
        Logging::Vessik::LogError(std::string("Unable to ") + what +
                                      " for share button, try to restart screen. Reason: " + DescribeFailure(failure),
                                  logChannel);
        co_return CoverAnswer{};
    }
    if (response && response->data)
        co_return CoverAnswer{false, SharingCoverOf(response->data->media)};
    co_return CoverAnswer{};
}

} // namespace

void ShareButton::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(ShareButtonTemplate), [](Platform::Node& root) {
        root.SetName("ShareButton");
        root.Transform().SetSizeDelta({ShareWidth, ShareHeight});
        // Fully transparent, it sits on the root and serves as the button's target graphic, so the
        // area to press is larger than the icon.
        auto& hitArea = root.AddComponent<Platform::Image>();
        hitArea.SetColor({1, 1, 1, 0});
        Platform::Node& iconArea = PlacedInShareButton(root, "IconArea", {0, 0.4f}, {1, 1});
        UI::AppIcons::AddIcon(iconArea, UI::AppIcons::Share, ShareInk, 60, {0.5f, 0.5f}, {0, 0});
        Platform::Node& caption = PlacedInShareButton(root, "Caption", {0, 0}, {1, 0.4f});
        auto& captionText = caption.AddComponent<Platform::Text>();
        captionText.SetFontSize(28);
        captionText.SetColor(ShareMuted);
        captionText.SetAlignment(Platform::HorizontalTextAlignment::Center, Platform::VerticalTextAlignment::Middle);
        captionText.SetRaycastTarget(false);
        auto& localizer = caption.AddComponent<Localization::TextLocalizer>();
        localizer.SetTextComponent(&captionText);
        localizer.SetLocalizationKey("share_btn");
        auto& button = root.AddComponent<Platform::Button>();
        button.SetTargetGraphic(&hitArea);
        root.AddComponent<ShareButton>().SetButton(&button);
    });
}

void ShareButton::Inject(Platform::Container& container)
{
    // TryResolve may leave a service unset, which is why the methods below test a service before
    // they use it. The order has to match the fields of the services struct.
    Construct({container.TryResolve<SharingManager>(), container.TryResolve<UiBlocker>(),
               container.TryResolve<Network::Client>(), container.TryResolve<Localization::ILocalizationManager>(),
               container.TryResolve<Commerce::IToonsAccessManager>(), container.TryResolve<UI::ContentLoaderPool>()});
}

void ShareButton::Awake()
{
    if (!_button)
        _button = GetNode().GetComponent<Platform::Button>();
    // Inject has to run first: without a sharing manager IsSharingEnabled is false and the node is
    // hidden.
    if (!IsSharingEnabled()) {
        GetNode().SetActive(false);
        return;
    }
    if (_button)
        _click = _button->onClick.Subscribe([this] { Press(); });
}

void ShareButton::OnDestroy()
{
    // A press still waiting for its cover holds the blocker; without this the screen would stay
    // blocked after the button is gone.
    if (_shareWhenLoaded && _services.uiBlocker)
        _services.uiBlocker->Unblock(this);
    _shareWhenLoaded = false;
    if (_contentLoader) {
        _contentLoader->Release();
        _contentLoader = nullptr;
    }
    _cancellation.Cancel();
    // Coroutines still waiting find this token cancelled and return without touching the destroyed
    // button.
    _lifetime.Cancel();
    _languageChanged.Reset();
    _click.Reset();
}

bool ShareButton::IsSharingEnabled() const
{
    return _services.sharingManager && _services.sharingManager->IsSharingEnabled();
}

bool ShareButton::Interactable() const
{
    return _button && _button->Interactable();
}

void ShareButton::SetInteractable(bool value)
{
    if (_button)
        _button->SetInteractable(value);
}

void ShareButton::Init(std::shared_ptr<Protocol::ToonResource> toonResource)
{
    if (!IsSharingEnabled() || !toonResource)
        return;
    PrepareToon(std::move(toonResource), _lifetime.Token()).Forget();
}

void ShareButton::Init(std::shared_ptr<Protocol::EpisodeResource> episodeResource, int contentVersion)
{
    if (!IsSharingEnabled() || !episodeResource)
        return;
    PrepareEpisode(std::move(episodeResource), contentVersion, _lifetime.Token()).Forget();
}

Platform::Task<> ShareButton::PrepareToon(std::shared_ptr<Protocol::ToonResource> toon,
                                          Platform::CancellationToken token)
{
    // Kept for the language-change handler, which fetches this toon again. PrepareEpisode doesn't
    // set it.
    _toonResource = toon;
    std::optional<std::string> cover = SharingCoverOf(toon->media);
    // The server is asked only when the media at hand holds no sharing cover and a client exists;
    // otherwise the preparation goes on without a wait.
    if (!cover && _services.client) {
        auto request = std::make_shared<Protocol::GetToonByIdRequest>(toon->id);
        request->includeFlags = Protocol::ToonIncludeFlags::Media;
        Platform::Task<CoverAnswer> asking = AskSharingCover<Protocol::GetToonByIdResponse>(
            request, _services.client, "GetToonCoverUrlAsync", LogChannel, token);
        CoverAnswer answer = co_await asking;
        if (answer.cancelled)
            co_return;
        cover = std::move(answer.cover);
    }
    std::vector<EventParameter> parameters;
    ContentEpisodeParameters::CollectContentParameters(*toon, parameters);
    Init(cover, toon->description, std::move(parameters));
}

Platform::Task<> ShareButton::PrepareEpisode(std::shared_ptr<Protocol::EpisodeResource> episode, int contentVersion,
                                             Platform::CancellationToken token)
{
    std::optional<std::string> cover = SharingCoverOf(episode->media);
    const int toonId = episode->toon ? episode->toon->id : 0;
    if (!cover && _services.client) {
        auto request = std::make_shared<Protocol::GetEpisodeByIdRequest>(toonId, episode->id);
        request->includeFlags = Protocol::EpisodeIncludeFlags::Media;
        Platform::Task<CoverAnswer> asking = AskSharingCover<Protocol::GetEpisodeByIdResponse>(
            request, _services.client, "GetEpisodeCoverUrlAsync", LogChannel, token);
        CoverAnswer answer = co_await asking;
        if (answer.cancelled)
            co_return;
        cover = std::move(answer.cover);
    }
    std::shared_ptr<Protocol::ToonAccessData> access;
    // Access data only adds to the event, so a failed lookup clears it and the preparation goes
    // on; cancellation alone ends it.
    if (_services.toonsAccessManager && toonId != 0) {
        Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> asking =
            _services.toonsAccessManager->GetToonAccess(toonId, false, token);
        try {
            access = co_await asking;
        } catch (const Platform::OperationCanceledException&) {
            co_return;
        } catch (...) {
            access = nullptr;
        }
        if (token.IsCancellationRequested())
            co_return;
    }
    std::vector<EventParameter> parameters;
    const Protocol::EpisodeAccessData* episodeAccess =
        access ? _services.toonsAccessManager->GetEpisodeAccessData(*access, episode->id) : nullptr;
    if (episodeAccess)
        ContentEpisodeParameters::CollectContentParameters(*episode, *episodeAccess, contentVersion, parameters);
    else
        ContentEpisodeParameters::CollectContentParameters(*episode, parameters);
    // The shared text is the toon's description, also for an episode, and is empty when there is
    // no toon.
    Init(cover, episode->toon ? episode->toon->description : std::string(), std::move(parameters));
}

void ShareButton::Init(std::optional<std::string> coverSharingUrl, std::string body,
                       std::vector<EventParameter> eventParameters)
{
    if (!IsSharingEnabled()) {
        Logging::Vessik::LogError("Trying to init share button, but sharing feature is disabled!", LogChannel);
        return;
    }
    // The flag keeps repeated Init calls, those after a language change included, from subscribing
    // again.
    if (!_isSubscribed && _services.localization) {
        _isSubscribed = true;
        _languageChanged = _services.localization->OnLanguageChanged().Subscribe([this](const std::string& code) {
            if (_toonResource)
                ReinitAfterLanguageChange(code, _lifetime.Token()).Forget();
        });
    }
    // Stored before the loading check below, because a load already running restarts with these
    // fields when it ends.
    _coverSharingUrl = std::move(coverSharingUrl);
    _body = std::move(body);
    _eventParameters = std::move(eventParameters);
    // Clears the previous result, so a press during the new load waits instead of sharing the old
    // content.
    _sharingOptions = {};
    _coverFailed = false;
    if (!_contentLoader && _services.loaderPool)
        _contentLoader = _services.loaderPool->GetFromPool();
    _cancellation.Cancel();
    _cancellation = Platform::CancellationTokenSource();
    // Only one load runs at a time. Say A is loading when Init comes for B: B's data is stored,
    // A's token is cancelled and Init returns here. When A's load ends, LoadCover sees the
    // cancelled token and calls Init again, which now starts B's load.
    if (_isSharingImageLoading)
        return;
    LoadCover(_coverSharingUrl.value_or(std::string()), _cancellation.Token()).Forget();
}

Platform::Task<> ShareButton::LoadCover(std::string url, Platform::CancellationToken token)
{
    // Without a loader the cover counts as failed at once, so a press still goes on to Share with
    // the text.
    if (!_contentLoader) {
        OnCoverLoadEnded(false);
        co_return;
    }
    _isSharingImageLoading = true;
    // Copied to a local because _lifetime itself can't be read once the button is destroyed during
    // the wait.
    const Platform::CancellationToken lifetime = _lifetime.Token();
    Platform::Task<UI::ContentLoader::TextureResult> loading = _contentLoader->LoadTexture2dFromUrl(url, token);
    UI::ContentLoader::TextureResult result{false, nullptr};
    // Cancellation and failure are both turned into an empty result; the two tokens tell them
    // apart afterwards.
    try {
        result = co_await loading;
    } catch (...) {
        result = {false, nullptr};
    }
    // A destroyed button's lifetime is cancelled; nothing below may touch it then.
    if (lifetime.IsCancellationRequested())
        co_return;
    // Has to be cleared before the Init call below, which would otherwise return without starting
    // a load.
    _isSharingImageLoading = false;
    if (_contentLoader) {
        _contentLoader->Release();
        _contentLoader = nullptr;
    }
    // OnCoverLoadEnded isn't called on this path, so a waiting press keeps waiting for the newer
    // cover. Init takes its arguments by value, so the members are copied before it writes to
    // them.
    if (token.IsCancellationRequested()) {
        // A newer preparation replaced this one while it loaded: load its cover now.
        Init(_coverSharingUrl, _body, _eventParameters);
        co_return;
    }
    if (result.first && result.second) {
        // The options have to be set before OnCoverLoadEnded, which may share them right away.
        _sharingOptions = SharingOptions::WithBody(_body, result.second);
        OnCoverLoadEnded(true);
    } else {
        Logging::Vessik::LogError("Unable to load sharing image by url: <" + url + ">!", LogChannel);
        OnCoverLoadEnded(false);
    }
}

void ShareButton::OnCoverLoadEnded(bool success)
{
    _coverFailed = !success;
    if (!_shareWhenLoaded)
        return;
    _shareWhenLoaded = false;
    if (_services.uiBlocker)
        _services.uiBlocker->Unblock(this);
    Share();
}

void ShareButton::Press()
{
    if (_sharingOptions.IsValid() || _coverFailed) {
        Share();
        return;
    }
    // Before a preparation has reached its load, nothing is ready, failed or loading, and the
    // press is ignored. A second press while one waits is ignored too, which keeps Block and
    // Unblock paired.
    if (!_isSharingImageLoading || _shareWhenLoaded)
        return;
    // The cover is still on its way: share as soon as it arrives, with the screen held.
    _shareWhenLoaded = true;
    if (_services.uiBlocker)
        _services.uiBlocker->Block(this, "ShareButton");
}

void ShareButton::Share()
{
    // Without its cover the share still carries the text.
    const SharingOptions options =
        _sharingOptions.IsValid() ? _sharingOptions : SharingOptions::WithBody(_body, nullptr);
    if (!options.IsValid() || !_services.sharingManager)
        return;
    _services.sharingManager->ShareContent(options, _eventParameters);
}

Platform::Task<> ShareButton::ReinitAfterLanguageChange(std::string code, Platform::CancellationToken token)
{
    // tolower needs an unsigned char value, as a negative char is undefined; EN becomes en before
    // the locale check.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::shared_ptr<Protocol::ToonResource> toon = _toonResource;
    if (!toon || !IsSharingEnabled())
        co_return;
    // Here and in the failures below the button keeps the content it had.
    if (!Protocol::ToonResourceExtensions::IsLocaleSupported(*toon, code)) {
        Logging::Vessik::LogError(
            "Unable to reinit share button with toonResource after language changed! Unsupported language: " + code +
                ".",
            LogChannel);
        co_return;
    }
    if (!_services.client)
        co_return;
    auto request = std::make_shared<Protocol::GetToonByIdRequest>(toon->id);
    request->includeFlags = Protocol::ToonIncludeFlags::Media;
    std::shared_ptr<Protocol::GetToonByIdResponse> response;
    std::exception_ptr failure;
    try {
        Platform::Task<std::shared_ptr<Protocol::GetToonByIdResponse>> sending =
            request->SendAsync(*_services.client, token);
        response = co_await sending;
    } catch (const Platform::OperationCanceledException&) {
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (token.IsCancellationRequested())
        co_return;
    if (failure || !response || !response->data) {
        Logging::Vessik::LogError("Unable to reinit share button with toonResource after language changed! Reason: <" +
                                      (failure ? DescribeFailure(failure) : std::string("no title")) + ">.",
                                  LogChannel);
        co_return;
    }
    // Starts the whole preparation again with the fetched toon, which replaces _toonResource and
    // supplies the text and event parameters anew.
    Init(response->data);
}

} // namespace Orvane::Analytics
