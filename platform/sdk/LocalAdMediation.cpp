/*
 * Plays a rewarded-ad SDK on the device without an ad network: loads are answered after a delay, a
 * shown ad is an overlay with a countdown, and the reward comes when the countdown ends. Calls and
 * callbacks go through Record into a JSON-lines file and an in-memory list. A unit has to be
 * loaded before it is shown, and one ad shows at a time, its state held in _showing. The events
 * for loading, display, revenue and reward are raised from later loop work or coroutines, whereas
 * Close raises the hidden event inside the call. Work still pending ends through the _lifetime
 * token once the object goes away.
 */
#include "platform/sdk/LocalAdMediation.h"

#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/CanvasScaler.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <stdexcept>
#include <utility>

namespace Platform::Sdk {

namespace {

// Over every canvas of the app, below the native dialogs.
constexpr int AdSortingOrder = 29000;
constexpr const char* AdFormat = "REWARDED";
constexpr int NoFillCode = 204;
constexpr int NotReadyCode = -24;

// The size delta of zero leaves the anchors alone to set the rectangle, as fractions of the
// parent: {0.08, 0.3} to {0.92, 0.7} covers 84% of its width and 40% of its height.
Node& Stretched(Node& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax)
{
    Node& node = parent.CreateChild(name);
    node.Transform().SetAnchorMin(anchorMin);
    node.Transform().SetAnchorMax(anchorMax);
    node.Transform().SetSizeDelta({0, 0});
    return node;
}

Text& AddLabel(Node& node, const std::string& value, float size)
{
    auto& text = node.AddComponent<Text>();
    text.SetText(value);
    text.SetFontSize(size);
    text.SetColor(Color::White());
    text.SetAlignment(HorizontalTextAlignment::Center, VerticalTextAlignment::Middle);
    // A label takes no taps, so a tap on the text of the close button reaches the button under it.
    text.SetRaycastTarget(false);
    return text;
}

nlohmann::json InfoJson(const AdInfo& info)
{
    return {{"ad_unit_id", info.adUnitIdentifier},
            {"format", info.adFormat},
            {"network", info.networkName},
            {"placement", info.placement},
            {"revenue", info.revenue}};
}

} // namespace

LocalAdMediation::LocalAdMediation(std::filesystem::path file, LocalAdMediationOptions options, HttpClient* http,
                                   Scene* scene)
    : _file(std::move(file), JsonLinesWrite::Background), _options(std::move(options)), _http(http), _scene(scene)
{
}

LocalAdMediation::~LocalAdMediation()
{
    // Cancelled first, so that posted work and resumed coroutines see the token and leave without
    // touching the destroyed object. An ad still showing goes away with no hidden event.
    _lifetime.Cancel();
    if (Node* overlay = _overlay.Get())
        overlay->Destroy();
}

// Adds one line to both logs. The fields are copied in last, so a field called "kind" or "name"
// would replace the argument of that name.
void LocalAdMediation::Record(const char* kind, const std::string& name, nlohmann::json fields)
{
    nlohmann::json line = nlohmann::json::object();
    line["kind"] = kind;
    line["name"] = name;
    for (auto& [key, value] : fields.items())
        line[key] = value;
    // The list gets its copy before Append stamps the time, so the lines held in memory carry no
    // "time".
    _lines.push_back(line);
    _file.Append(std::move(line));
}

// Gives copies in the order of recording, with calls and callbacks mixed when they share a name.
std::vector<nlohmann::json> LocalAdMediation::LinesNamed(const std::string& name) const
{
    std::vector<nlohmann::json> named;
    for (const nlohmann::json& line : _lines)
        if (line.value("name", "") == name)
            named.push_back(line);
    return named;
}

// Runs the work from the main loop rather than inside the caller, and drops it if this object has
// been destroyed by then. Throws std::logic_error when called where no loop is current.
void LocalAdMediation::Later(std::function<void()> work)
{
    Loop* loop = Loop::Current();
    if (loop == nullptr)
        throw std::logic_error("The ad-mediation SDK answers on the main loop");
    loop->Post([lifetime = _lifetime.Token(), work = std::move(work)] {
        if (!lifetime.IsCancellationRequested())
            work();
    });
}

AdInfo LocalAdMediation::InfoOf(const std::string& adUnitId, const std::string& placement) const
{
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.adFormat = AdFormat;
    info.networkName = NetworkName;
    info.placement = placement;
    info.revenue = Revenue;
    return info;
}

void LocalAdMediation::SetVerboseLogging(bool enabled)
{
    Record("call", "set_verbose_logging", {{"enabled", enabled}});
}

void LocalAdMediation::SetDoNotSell(bool doNotSell)
{
    Record("call", "set_do_not_sell", {{"do_not_sell", doNotSell}});
}

void LocalAdMediation::SetHasUserConsent(bool hasUserConsent)
{
    Record("call", "set_has_user_consent", {{"has_user_consent", hasUserConsent}});
}

void LocalAdMediation::SetUserId(const std::string& userId)
{
    // Kept because InitializeSdk logs it and PostReward sends it; the reward carries the id set at
    // the time its body is built.
    _userId = userId;
    Record("call", "set_user_id", {{"user_id", userId}});
}

void LocalAdMediation::InitializeSdk()
{
    Record("call", "initialize_sdk", {{"user_id", _userId}});
    Later([this] {
        _initialized = true;
        Record("callback", "sdk_initialized");
        _onSdkInitialized.Invoke();
    });
}

void LocalAdMediation::LoadRewardedAd(const std::string& adUnitId)
{
    Record("call", "load_rewarded_ad", {{"ad_unit_id", adUnitId}});
    AnswerLoad(adUnitId, _lifetime.Token()).Forget();
}

// Takes the id by value because the coroutine outlives the caller's reference across the delay.
Task<> LocalAdMediation::AnswerLoad(std::string adUnitId, CancellationToken token)
{
    co_await Delay(LoadMs, token);
    if (token.IsCancellationRequested())
        co_return;
    // Each failure uses up one of the requested ones: with failLoads at 2, the first two answers
    // fail and the third load succeeds.
    if (_options.failLoads > 0) {
        --_options.failLoads;
        const AdErrorInfo error{NoFillCode, "No fill"};
        Record("callback", "ad_load_failed",
               {{"ad_unit_id", adUnitId}, {"code", error.code}, {"message", error.message}});
        _rewarded.onAdLoadFailed.Invoke(adUnitId, error);
        co_return;
    }
    _loaded.insert(adUnitId);
    Record("callback", "ad_loaded", {{"ad_unit_id", adUnitId}});
    _rewarded.onAdLoaded.Invoke(adUnitId, InfoOf(adUnitId, {}));
}

void LocalAdMediation::ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                                      const std::string& customData)
{
    Record("call", "show_rewarded_ad",
           {{"ad_unit_id", adUnitId}, {"placement", placement}, {"custom_data", customData}});
    // Refused before anything is changed, so a loaded unit asked for during another ad stays
    // loaded. A showing ad decides the message even when the unit isn't ready either.
    if (!IsRewardedAdReady(adUnitId) || _showing) {
        const AdErrorInfo error{NotReadyCode, _showing ? "An ad is already showing" : "Ad not ready"};
        Later([this, adUnitId, placement, error] {
            const AdInfo info = InfoOf(adUnitId, placement);
            Record("callback", "ad_display_failed",
                   {{"ad_unit_id", adUnitId}, {"code", error.code}, {"message", error.message}});
            _rewarded.onAdDisplayFailed.Invoke(adUnitId, error, info);
        });
        return;
    }
    // One load pays for one show; the unit has to be loaded again for the next.
    _loaded.erase(adUnitId);
    _showing.emplace(adUnitId, placement, customData);
    // Linked to the lifetime, so the countdown stops on Close as well as on destruction.
    _showing->countdown = CancellationTokenSource::CreateLinkedTokenSource({_lifetime.Token()});
    BuildOverlay();
    const CancellationToken countdown = _showing->countdown.Token();
    Later([this, countdown] {
        if (countdown.IsCancellationRequested() || !_showing)
            return;
        const AdInfo info = InfoOf(_showing->adUnitId, _showing->placement);
        Record("callback", "ad_displayed", {{"ad_unit_id", info.adUnitIdentifier}});
        _rewarded.onAdDisplayed.Invoke(info.adUnitIdentifier, info);
        // A handler may have closed the ad, so this is checked again after each event. The token
        // is needed besides _showing: a handler that closes this ad and shows another leaves
        // _showing set, but for the new ad.
        if (countdown.IsCancellationRequested() || !_showing)
            return;
        Record("callback", "ad_revenue_paid", InfoJson(info));
        _rewarded.onAdRevenuePaid.Invoke(info.adUnitIdentifier, info);
        if (!countdown.IsCancellationRequested() && _showing)
            RunCountdown(countdown).Forget();
    });
}

// Waits one second per step, so a secondsLeft of 3 takes three waits and the text goes through 2
// and 1 to "Reward granted". Closing earlier cancels the token and no reward is given. Afterwards
// the ad stays open until Close.
Task<> LocalAdMediation::RunCountdown(CancellationToken token)
{
    while (_showing && _showing->secondsLeft > 0) {
        co_await Delay(1000.0, token);
        if (token.IsCancellationRequested() || !_showing)
            co_return;
        --_showing->secondsLeft;
        UpdateCountdownText();
    }
    if (!_showing)
        co_return;
    // Set before the reward event, so that a handler which closes the ad gets "rewarded" true in
    // the hidden line.
    _showing->rewarded = true;
    const AdInfo info = InfoOf(_showing->adUnitId, _showing->placement);
    const AdReward reward{"reward", 1};
    Record("callback", "ad_received_reward",
           {{"ad_unit_id", info.adUnitIdentifier}, {"label", reward.label}, {"amount", reward.amount}});
    // Started before the event, whose handler may close the ad and empty _showing. It gets the
    // lifetime token instead of the countdown's, so closing the ad doesn't stop the request.
    PostReward(_showing->adUnitId, _showing->placement, _showing->customData, _lifetime.Token()).Forget();
    _rewarded.onAdReceivedReward.Invoke(info.adUnitIdentifier, reward, info);
}

// Reports the reward to the configured URL and records the outcome; without a URL or an HTTP
// client it does nothing. The texts are held by value because _showing may be gone before the
// answer arrives.
Task<> LocalAdMediation::PostReward(std::string adUnitId, std::string placement, std::string customData,
                                    CancellationToken token)
{
    if (_options.rewardCallbackUrl.empty() || _http == nullptr)
        co_return;
    const nlohmann::json body{
        {"user_id", _userId}, {"ad_unit_id", adUnitId}, {"placement", placement}, {"custom_data", customData}};
    HttpRequest request = HttpRequest::Post(_options.rewardCallbackUrl, body.dump(), "application/json");
    Task<HttpResponse> sending = _http->Send(std::move(request), token);
    const HttpResponse response = co_await sending;
    if (token.IsCancellationRequested())
        co_return;
    nlohmann::json result{{"ad_unit_id", adUnitId}, {"status", response.status}};
    if (!response.error.empty())
        result["error"] = response.error;
    Record("server", "reward_callback", std::move(result));
}

// Ends the showing ad, rewarded or not; false when there is none. An ad closed before its display
// callback has run reports only the hidden event.
bool LocalAdMediation::Close()
{
    if (!_showing)
        return false;
    if (Node* overlay = _overlay.Get())
        overlay->Destroy();
    _overlay = {};
    _countdownText = {};
    _showing->countdown.Cancel();
    // Both values are read out before the reset destroys them. The reset comes before the event,
    // so a handler already finds no ad showing and can show the next loaded one.
    const AdInfo info = InfoOf(_showing->adUnitId, _showing->placement);
    const bool rewarded = _showing->rewarded;
    _showing.reset();
    Record("callback", "ad_hidden", {{"ad_unit_id", info.adUnitIdentifier}, {"rewarded", rewarded}});
    _rewarded.onAdHidden.Invoke(info.adUnitIdentifier, info);
    return true;
}

void LocalAdMediation::ShowMediationDebugger()
{
    Record("call", "show_mediation_debugger");
}

// Needs _showing to be set already, as the countdown text is filled from it at the end. Without a
// scene nothing is drawn, yet the ad still runs its countdown and is ended by calling Close.
void LocalAdMediation::BuildOverlay()
{
    if (_scene == nullptr)
        return;
    Node& root = _scene->CreateNode("LocalRewardedAd");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(AdSortingOrder);
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080.0f, 1920.0f});
    scaler.SetMatchWidthOrHeight(0.5f);
    root.AddComponent<GraphicRaycaster>();

    // The whole screen takes the taps, as a real ad does.
    Node& backdrop = Stretched(root, "Backdrop", {0, 0}, {1, 1});
    backdrop.AddComponent<Image>().SetColor(Color(0.05f, 0.06f, 0.12f, 1.0f));
    Node& stage = Stretched(root, "Stage", {0.08f, 0.3f}, {0.92f, 0.7f});
    stage.AddComponent<Image>().SetColor(Color(0.2f, 0.32f, 0.62f, 1.0f));
    AddLabel(Stretched(stage, "Network", {0, 0.62f}, {1, 0.9f}), NetworkName, 64);
    AddLabel(Stretched(stage, "Kind", {0, 0.42f}, {1, 0.62f}), "Rewarded video", 44);
    Text& countdown = AddLabel(Stretched(stage, "Countdown", {0, 0.08f}, {1, 0.4f}), {}, 56);
    // Held weakly, like the overlay: if the scene destroys the nodes first, the countdown goes on
    // without a text to update.
    _countdownText = countdown.WeakAs<Text>();

    Node& close = root.CreateChild("Close");
    close.Transform().SetAnchorMin({1, 1});
    close.Transform().SetAnchorMax({1, 1});
    close.Transform().SetPivot({1, 1});
    close.Transform().SetAnchoredPosition({-40, -60});
    close.Transform().SetSizeDelta({220, 110});
    close.AddComponent<Image>().SetColor(Color(1, 1, 1, 0.22f));
    AddLabel(Stretched(close, "Label", {0, 0}, {1, 1}), "Close", 44);
    // The button captures this object, which is why the destructor destroys the overlay too.
    close.AddComponent<Button>().onClick.Add([this] { Close(); });
    _overlay = root.Weak();
    UpdateCountdownText();
}

void LocalAdMediation::UpdateCountdownText()
{
    Text* text = _countdownText.Get();
    if (text == nullptr || !_showing)
        return;
    text->SetText(_showing->secondsLeft > 0 ? "Reward in " + std::to_string(_showing->secondsLeft) + " s"
                                            : "Reward granted");
}

} // namespace Platform::Sdk
