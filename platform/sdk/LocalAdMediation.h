#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/WeakRef.h"
#include "platform/sdk/IAdMediation.h"
#include "platform/sdk/JsonLinesFile.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
class HttpClient;
class Node;
class Scene;
class Text;
} // namespace Platform

namespace Platform::Sdk {

struct LocalAdMediationOptions {
    // Where the network's server reports a reward with its custom data and the user id; none
    // when empty.
    std::string rewardCallbackUrl;
    // This many of the next loads fail ("no fill").
    int failLoads = 0;
};

// Local stand-in for the rewarded-video ad-mediation SDK. A load answers after 1 s of the
// loop's clock; a show draws a full-screen ad over the whole app with a 5 s countdown and a
// close button: displayed and revenue paid (0.004 USD) on the next frame, the reward when the
// countdown ends, hidden when closed (closed earlier: no reward). A reward is posted to the
// network's reward callback, as the network's server would. Each call and callback is a JSON
// line {"time", "kind": "call" | "callback" | "server", "name", ...}. Main thread only.
class LocalAdMediation : public IAdMediation {
public:
    static constexpr double LoadMs = 1000.0;
    static constexpr int CountdownSeconds = 5;
    static constexpr double Revenue = 0.004;
    static constexpr const char* NetworkName = "LocalAdNetwork";

    // Without a scene the ad runs the same, only nothing is drawn.
    LocalAdMediation(std::filesystem::path file, LocalAdMediationOptions options = {}, HttpClient* http = nullptr,
                     Scene* scene = nullptr);
    ~LocalAdMediation() override;
    LocalAdMediation(const LocalAdMediation&) = delete;
    LocalAdMediation& operator=(const LocalAdMediation&) = delete;

    void SetVerboseLogging(bool enabled) override;
    void SetDoNotSell(bool doNotSell) override;
    void SetHasUserConsent(bool hasUserConsent) override;
    void SetUserId(const std::string& userId) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }
    Event<>& OnSdkInitialized() override { return _onSdkInitialized; }

    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override { return _loaded.contains(adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                        const std::string& customData) override;
    RewardedAdCallbacks& Rewarded() override { return _rewarded; }
    void ShowMediationDebugger() override;

    LocalAdMediationOptions& Options() { return _options; }

    // The lines so far, as written to the file (without the time).
    const std::vector<nlohmann::json>& Lines() const { return _lines; }
    std::vector<nlohmann::json> LinesNamed(const std::string& name) const;
    void Flush() { _file.Flush(); }
    const std::filesystem::path& FilePath() const { return _file.FilePath(); }

    bool IsShowing() const { return _showing.has_value(); }
    // The ad on screen, or null.
    Node* Overlay() const { return _overlay.Get(); }
    // Seconds left on the countdown of the ad on screen.
    int SecondsLeft() const { return _showing ? _showing->secondsLeft : 0; }
    // Closes the ad on screen, as its close button does; false when none is shown.
    bool Close();

private:
    struct Showing {
        Showing(std::string unit, std::string placementName, std::string data)
            : adUnitId(std::move(unit)), placement(std::move(placementName)), customData(std::move(data))
        {
        }
        std::string adUnitId;
        std::string placement;
        std::string customData;
        int secondsLeft = CountdownSeconds;
        bool rewarded = false;
        CancellationTokenSource countdown;
    };

    void Record(const char* kind, const std::string& name, nlohmann::json fields = nlohmann::json::object());
    void Later(std::function<void()> work);
    AdInfo InfoOf(const std::string& adUnitId, const std::string& placement) const;
    Task<> AnswerLoad(std::string adUnitId, CancellationToken token);
    Task<> RunCountdown(CancellationToken token);
    Task<> PostReward(std::string adUnitId, std::string placement, std::string customData, CancellationToken token);
    void BuildOverlay();
    void UpdateCountdownText();

    JsonLinesFile _file;
    LocalAdMediationOptions _options;
    HttpClient* _http = nullptr;
    Scene* _scene = nullptr;
    std::vector<nlohmann::json> _lines;
    std::string _userId;
    bool _initialized = false;
    std::set<std::string> _loaded;
    std::optional<Showing> _showing;
    WeakRef<Node> _overlay;
    WeakRef<Text> _countdownText;
    Event<> _onSdkInitialized;
    RewardedAdCallbacks _rewarded;
    // Cancelled on destruction, so nothing posted or awaited runs into a destroyed SDK.
    CancellationTokenSource _lifetime;
};

} // namespace Platform::Sdk
