#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class DeviceFolders;

// The device's language as the engine names it.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown
};

// "English", "ChineseSimplified", ...: the enumerator's own name.
const char* SystemLanguageName(SystemLanguage language);
// From a POSIX locale name such as "pt_BR.UTF-8" or "zh_TW"; Unknown for "C", "POSIX" or "".
SystemLanguage SystemLanguageFromLocale(const std::string& locale);

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct DeviceInfoOptions {
    std::string appVersion = "1.0.0";
    std::string bundleId;
    // Hand opened URLs to xdg-open (--open-urls); otherwise they are only recorded.
    bool openUrls = false;
    // Overrides the locale environment (LC_ALL, LC_MESSAGES, LANG) when set.
    std::optional<std::string> locale;
};

// What the phone tells the app about itself, and the few device settings the app changes.
// Main thread only, except where noted.
class DeviceInfo {
public:
    static constexpr int SleepTimeoutNeverSleep = -1;
    static constexpr int SleepTimeoutSystemSetting = -2;

    DeviceInfo(const DeviceFolders& folders, DeviceInfoOptions options);

    // Random UUID made on first use and kept in the persistent folder ("device-id").
    const std::string& DeviceUniqueIdentifier() const;
    const std::string& DeviceModel() const { return _model; }
    const std::string& OperatingSystem() const { return _operatingSystem; }
    SystemLanguage GetSystemLanguage() const { return _language; }
    const std::string& AppVersion() const { return _options.appVersion; }
    const std::string& BundleId() const { return _options.bundleId; }
    // "Linux": the runtime platform's name.
    static const char* PlatformName() { return "Linux"; }

    // Records the URL; with openUrls on, also hands http(s) and mailto URLs to xdg-open.
    void OpenUrl(const std::string& url);
    std::vector<std::string> OpenedUrls() const;
    // URLs of the app's own scheme ("quillora:") go to this handler instead of another
    // program, as a phone hands them back to the app. Main thread.
    void SetAppUrlHandler(std::string scheme, std::function<void(const std::string&)> handler);

    // Whether any non-loopback interface is up, unless a value was forced (tests, --offline).
    // Thread-safe.
    NetworkReachability InternetReachability() const;
    void ForceInternetReachability(std::optional<NetworkReachability> value);

    int SleepTimeout() const { return _sleepTimeout; }
    void SetSleepTimeout(int value) { _sleepTimeout = value; }

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int value);
    // Told when the target frame rate changes (the frame loop's pacing).
    void SetTargetFrameRateListener(std::function<void(int)> listener);

    // Asks the app to quit; the owner of the loop watches IsQuitRequested or the listener.
    void Quit();
    bool IsQuitRequested() const { return _quitRequested.load(); }
    void SetQuitListener(std::function<void()> listener);

private:
    const DeviceFolders& _folders;
    DeviceInfoOptions _options;
    std::string _model;
    std::string _operatingSystem;
    SystemLanguage _language;
    mutable std::once_flag _deviceIdOnce;
    mutable std::string _deviceId;
    mutable std::mutex _mutex;
    std::vector<std::string> _openedUrls;
    std::optional<NetworkReachability> _forcedReachability;
    int _sleepTimeout = SleepTimeoutSystemSetting;
    int _targetFrameRate = -1;
    std::function<void(int)> _frameRateListener;
    std::function<void()> _quitListener;
    std::string _appUrlScheme;
    std::function<void(const std::string&)> _appUrlHandler;
    std::atomic<bool> _quitRequested{false};
};

} // namespace Platform
