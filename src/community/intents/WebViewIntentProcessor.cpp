/*
 * Turns text messages posted by a community page into actions of the app. Initialize subscribes to
 * the web view's intents and the downloader's outcomes; ProcessWebViewIntent then decodes a
 * message's query part into a map and picks the action by name. Opening content waits for the
 * backend in a coroutine bound to _lifetime. A file download has two halves: DownloadFile notes
 * the chat id, and the outcome handlers compare it before they share the file or show an error.
 * Dispose and the destructor cancel what is still waiting.
 */
#include "src/community/intents/WebViewIntentProcessor.h"

#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/requests/catalogue/GetToonByIdRequest.h"
#include "src/community/IUgmcFacade.h"
#include "src/community/UgmcSharingConfig.h"
#include "src/community/WebViewService.h"
#include "src/community/intents/ChatHistoryDownloader.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/engagement/EventNames.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/ISharingManager.h"
#include "src/engagement/ParameterNames.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/NativeUiHelper.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/series/page/ComicPageScreensManager.h"

#include <charconv>
#include <exception>
#include <memory>
#include <utility>

namespace Orvane {

using Logging::Vessik;
using IntentParameters = std::map<std::string, std::string, std::less<>>;

namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit; the caller tests for that before it
// calculates.
int IntentHexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Form decoding: "+" is a blank, "%XX" a byte; a "%" without two hex digits stays as written.
std::string UnescapeIntentValue(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && IntentHexValue(text[i + 1]) >= 0 &&
                   IntentHexValue(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, which is "/". The decoded byte is not looked at again,
            // so "%252B" becomes "%2B" and not "+".
            out += static_cast<char>(IntentHexValue(text[i + 1]) * 16 + IntentHexValue(text[i + 2]));
            // Skips the two digits; the loop's own step passes the "%".
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Accepts a number only when it fills the whole text: "12" and "+12" give 12, while an empty text,
// "12abc" and a value too large for int give nullopt.
std::optional<int> ParseIntentInt(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars does not take a leading "+". Dropping it moves only the start of the view, so end
    // stays valid.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// Null means the key is absent, which differs from a key with an empty value. The pointer refers
// into the map and is good only as long as the map is.
const std::string* FindParameter(const IntentParameters& parameters, std::string_view key)
{
    const auto it = parameters.find(key);
    return it == parameters.end() ? nullptr : &it->second;
}

} // namespace

WebViewIntentProcessor::WebViewIntentProcessor(Dependencies dependencies) : _d(dependencies) { }

WebViewIntentProcessor::~WebViewIntentProcessor()
{
    _lifetime.Cancel();
}

// The handlers capture this, so the subscriptions are kept as members and are released in Dispose.
void WebViewIntentProcessor::Initialize()
{
    _intentSubscription = _d.webViewService.OnWebViewIntentReceived().Subscribe(
        [this](const std::string& message, const std::string& url) { ProcessWebViewIntent(message, url); });
    _successSubscription = _d.chatHistoryDownloader.OnSuccess().Subscribe(
        [this](const std::string& chatId, const std::string& path) { OnDownloadSucceeded(chatId, path); });
    _errorSubscription = _d.chatHistoryDownloader.OnError().Subscribe(
        [this](const std::string& chatId, const std::string& message) { OnDownloadFailed(chatId, message); });
}

// Cancelling stops a content request that is still waiting from opening a screen; resetting the
// subscriptions stops further intents, download outcomes and the profile screen's close from
// reaching this object.
void WebViewIntentProcessor::Dispose()
{
    _lifetime.Cancel();
    _intentSubscription.Reset();
    _successSubscription.Reset();
    _errorSubscription.Reset();
    _profileClosed.Reset();
}

// Reads what follows the first "?". From "ql-intent?action=close&x&=y&a=b%3Dc" it takes action =
// "close" and a = "b=c"; "x" has no "=" and "=y" no name, so both are skipped. Names are kept
// undecoded, and of two equal names the later value stays.
IntentParameters WebViewIntentProcessor::ParseParameters(std::string_view message)
{
    IntentParameters parameters;
    const std::size_t question = message.find('?');
    if (question == std::string_view::npos || question + 1 >= message.size())
        return parameters;
    std::string_view rest = message.substr(question + 1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        // The last pair has no "&". Without the npos case amp + 1 would wrap to 0, rest would stay
        // the same and the loop would not end.
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos || eq == 0)
            continue;
        parameters[std::string(pair.substr(0, eq))] = UnescapeIntentValue(pair.substr(eq + 1));
    }
    return parameters;
}

void WebViewIntentProcessor::ProcessWebViewIntent(const std::string& message, const std::string& url)
{
    // The marker may stand anywhere in the message. Other page messages arrive through the same
    // event and are left without a log line.
    if (message.find(QlIntent) == std::string::npos)
        return;
    const IntentParameters parameters = ParseParameters(message);
    const std::string* action = FindParameter(parameters, "action");
    if (action == nullptr) {
        Vessik::LogError("Intent is missing action param", LogChannel);
        return;
    }
    if (const std::string* version = FindParameter(parameters, "version")) {
        // A missing version, one that is no number, and 0 or less all go on to the action; "1"
        // already closes the view.
        const std::optional<int> number = ParseIntentInt(*version);
        // A newer page than this app understands: leave rather than risk a wrong action.
        if (number && *number > 0) {
            _d.webViewService.CloseWebView();
            return;
        }
    }
    // Sent before the action is matched, so an unknown action is still reported although nothing
    // below runs for it. An intent turned away by its version is not.
    _d.analyticsController.SendEvent(Analytics::EventNames::WebviewActionRecieved,
                                     Analytics::ParameterNames::WebviewUrl, url,
                                     Analytics::ParameterNames::WebviewAction, *action);

    if (*action == OpenContentIntent) {
        const std::string* toonId = FindParameter(parameters, "toon_id");
        // The id is passed as its own string, since parameters ends with this call while the
        // coroutine may still be waiting.
        OpenContentAsync(toonId ? std::optional<std::string>(*toonId) : std::nullopt, _lifetime.Token()).Forget();
    } else if (*action == CloseIntent) {
        _d.webViewService.CloseWebView();
    } else if (*action == ReloadPageIntent) {
        _d.webViewService.Reload();
    } else if (*action == FileDownloadIntent) {
        DownloadFile(parameters);
    } else if (*action == ShareIntent) {
        Share();
    } else if (*action == LoginIntent) {
        Login(parameters);
    } else if (*action == HomeIntent) {
        _d.webViewService.CloseWebView();
        _d.screenManager.CloseScreensExceptMain();
    }
}

// A toon_id that is not a whole number is treated like a missing one. Otherwise the toon is
// requested with the listed extras and its comic page opened.
Platform::Task<> WebViewIntentProcessor::OpenContentAsync(std::optional<std::string> toonId,
                                                          Platform::CancellationToken lifetime)
{
    const std::optional<int> id = toonId ? ParseIntentInt(*toonId) : std::nullopt;
    if (!id) {
        Vessik::LogError("Unable to execute 'open_content' intent, 'toon_id' is missing", LogChannel);
        _d.universalPopupHelper.ShowNoConnectionPopup();
        co_return;
    }
    auto request = std::make_shared<Protocol::GetToonByIdRequest>(*id);
    request->includeFlags =
        Protocol::ToonIncludeFlags::Media | Protocol::ToonIncludeFlags::Episodes | Protocol::ToonIncludeFlags::Tags;
    std::shared_ptr<Protocol::GetToonByIdResponse> response;
    std::exception_ptr failure;
    try {
        auto sending = request->SendAsync(_d.gameClient, lifetime);
        response = co_await sending;
    } catch (...) {
        // The client has shown its failed-request popup.
        failure = std::current_exception();
    }
    // The lifetime is tested before _d is used, because the processor may have been destroyed
    // during the wait. An answer without data opens nothing.
    if (lifetime.IsCancellationRequested() || failure || !response || !response->data)
        co_return;
    _d.comicPageScreensManager.Open(response->data);
}

void WebViewIntentProcessor::Login(const IntentParameters& parameters)
{
    _d.webViewService.CloseWebView();
    // Has to come before the profile screen is created, or that screen would be closed with the
    // others.
    _d.screenManager.CloseScreensExceptMain();
    BaseScreen* profile = _d.screenManager.CreateScreen(ProfileScreenType);
    // Drops the handler of an earlier login before a new address is stored; otherwise the older
    // profile screen, closing later, would clear the new address.
    _profileClosed.Reset();
    const std::string* callbackUrl = FindParameter(parameters, "callback_url");
    // The callback is optional: without it the profile screen opens all the same.
    if (callbackUrl == nullptr)
        return;
    _d.ugmcFacade.SetCallbackOnLoginUrl(*callbackUrl);
    // Forgotten when the profile screen closes without a sign-in having used it.
    if (profile != nullptr)
        _profileClosed = profile->OnClose().Subscribe([this] { _d.ugmcFacade.ClearCallbackOnLoginUrl(); });
}

// The shared item holds a key rather than text, so its description is looked up in the
// localization at the moment of sharing.
void WebViewIntentProcessor::Share()
{
    const std::shared_ptr<Ugmc::UgmcSharingConfig::ShareItem> item = _d.sharingConfig.GetRandomItem();
    if (!item) {
        Vessik::LogError("Unable to share, config is null", LogChannel);
        return;
    }
    _d.sharingManager.ShareContent(
        Analytics::SharingOptions::WithBody(_d.localizationManager.GetStringByKey(item->descriptionKey), item->image),
        {});
}

void WebViewIntentProcessor::DownloadFile(const IntentParameters& parameters)
{
    const std::string* chatId = FindParameter(parameters, "chat_id");
    if (chatId == nullptr) {
        Vessik::LogError("Unable to execute 'file_download' intent, chat_id param is missing", LogChannel);
        return;
    }
    // One file at a time: a further request is dropped, not queued, until the outcome of the first
    // has cleared the id.
    if (_currentDownloadChatId)
        return;
    // Noted before the download starts, because an outcome that finds no matching id is ignored.
    _currentDownloadChatId = *chatId;
    _d.chatHistoryDownloader.DownloadChat(*chatId);
}

void WebViewIntentProcessor::OnDownloadSucceeded(const std::string& chatId, const std::string& filePath)
{
    // An empty optional differs from any string, so an outcome nobody here asked for ends at this
    // line, as does one for another chat.
    if (_currentDownloadChatId != chatId)
        return;
    // Cleared before sharing, so that the page can ask for the next file whatever becomes of the
    // share.
    _currentDownloadChatId.reset();
    _d.sharingManager.ShareContent(Analytics::SharingOptions::WithFile(filePath), {});
}

void WebViewIntentProcessor::OnDownloadFailed(const std::string& chatId, const std::string& message)
{
    if (_currentDownloadChatId != chatId)
        return;
    // A failure has to clear the id too, or every later file_download intent would be dropped.
    _currentDownloadChatId.reset();
    _d.nativeUiHelper.ShowErrorPopup();
    Vessik::LogError("Chat history download failed, message = " + message, LogChannel);
}

} // namespace Orvane
