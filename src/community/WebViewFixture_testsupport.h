/*
 * Sets up WebViewService for tests with fake web views, a test keyboard and fixed server
 * addresses, on top of the screen stack fixture. The constructor registers the templates, builds
 * the container, and only then initialises the keyboard and the service. A test calls OpenPage or
 * OpenLoaded, which drive the fake engine through View() and run frames on the loop, then checks
 * the journal, the logs or the public fields. The fields refer to one another, so their
 * declaration order matters.
 */
#pragma once

#include "platform/di/Container.h"
#include "platform/sdk/LocalNativeAlerts.h"
#include "platform/webview/FakeWebView.h"
#include "src/backend/client/AppSettings.h"
#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/backend/client/ServerEndpointsConfig.h"
#include "src/community/WebView.h"
#include "src/community/WebViewFakeScreen.h"
#include "src/community/WebViewService.h"
#include "src/community/WebViewTemplate.h"
#include "src/core/config/IServerUrlConfigProvider.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/NativeUiHelper.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/ui/keyboard/KeyboardVisibilityService.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Testing {

// No remote server address: the roots stay the ones given.
class FixedServerUrls : public IServerUrlConfigProvider {
public:
    bool IsInitializedSuccessfully() const override { return false; }
    Platform::Event<>& OnInitialized() override { return _initialized; }
    std::optional<ServerUrlOverride> GetServerUrlConfig() override { return std::nullopt; }

private:
    Platform::Event<> _initialized;
};

// A soft keyboard the test shows and hides.
class TestKeyboard : public UI::IKeyboardPlatformProvider {
public:
    // Works on the fixture's own fields through references: a test sets keyboardVisible to show
    // the keyboard and reads keyboardHides to count the hides.
    explicit TestKeyboard(bool& visible, int& hides) : _visible(visible), _hides(hides) { }
    void Initialize() override { }
    void Dispose() override { }
    bool IsVisible() override { return _visible; }
    void HideKeyboard() override
    {
        _visible = false;
        ++_hides;
    }

private:
    bool& _visible;
    int& _hides;
};

// The web view service over the regular stack, with fake web views, on the manual clock. The
// journal holds the analytics events ("name key=value ..."); `logs` every log line.
class WebViewFixture : public ScreenStackFixture {
public:
    // The two roots share a host and differ only in port, which is enough to make them different
    // web origins.
    static constexpr const char* CommunityRoot = "http://127.0.0.1:7001";
    static constexpr const char* ContentRoot = "http://127.0.0.1:7000";

    WebViewFixture()
    {
        WebViewTemplate::Register(templates);
        WebViewFakeScreen::RegisterTemplate(templates);
        Template<TestMainScreen>("Screens/MainScreen");
        // WebView::Inject resolves the web view factory and the community root from a container,
        // so both are bound before this one is built.
        viewContainer.Bind<Platform::IWebViewFactory>().FromInstance(webViews);
        viewContainer.Bind<ServerEndpointsConfig>().FromInstance(endpoints);
        viewContainer.Build();
        keyboard.Initialize();
        service.Initialize();
        allLogs = Vessik::SubscribeLogMessageReceived(
            [this](Platform::LogType, const std::string& message, const std::string& channel) {
                logs.push_back("[" + channel + "] " + message);
            });
    }
    // Runs before the members are destroyed, so the keyboard is disposed while the flags its
    // provider refers to still exist.
    ~WebViewFixture() { keyboard.Dispose(); }

    // Opens the address and lets the fake engine report that it is initialised.
    Platform::Task<> OpenPage(const std::string& url, bool panel = false, const std::string& screenId = "home_screen",
                              const std::string& source = "open_ugmc_button")
    {
        // OpenAsync has to reach its wait for Init before it returns, because View() takes the
        // fake web view it made. The returned task still waits for the first page.
        Platform::Task<> open = service.OpenAsync(url, screenId, source, panel, false, nullptr);
        View().CompleteInit();
        loop.RunFrames(1);
        return open;
    }
    // An open whose first page has loaded, with the fake screen on the stack.
    Platform::Task<> OpenLoaded(const std::string& url, bool panel = false)
    {
        Platform::Task<> open = OpenPage(url, panel);
        View().CompleteLoad();
        loop.RunFrames(2);
        return open;
    }

    Platform::FakeWebView& View() const { return *webViews.Last(); }
    WebView& Component() const { return *service.Instance(); }
    // The analytics events whose name starts with "webview".
    std::vector<std::string> WebViewEvents() const
    {
        std::vector<std::string> events;
        // A match at position 0 is a prefix test, so an event that mentions "webview" only in its
        // parameters is left out.
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(events),
                     [](const std::string& line) { return line.rfind("webview", 0) == 0; });
        return events;
    }
    bool Logged(const std::string& part) const
    {
        return std::any_of(logs.begin(), logs.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    std::string CommunityPage(const std::string& path) const { return std::string(CommunityRoot) + path; }

    Platform::FakeWebViewFactory webViews;
    AppSettings appSettings;
    FixedServerUrls urls;
    ServerEndpointsConfig endpoints{appSettings, urls, ContentRoot, CommunityRoot};
    Platform::Container viewContainer;
    WebViewTemplate webViewTemplate{viewContainer, templates};
    FakeLocalizationManager texts;
    Platform::LocalNativeAlerts alerts{scene};
    NativeUiHelper nativeUi{texts, analytics, alerts};
    bool keyboardVisible = false;
    int keyboardHides = 0;
    // Declared after the two keyboard fields it lends to TestKeyboard and before the service that
    // uses it.
    UI::KeyboardVisibilityService keyboard{
        [this] { return std::make_unique<TestKeyboard>(keyboardVisible, keyboardHides); }};
    WebViewService service{{webViewTemplate, layers, nativeUi, analytics, screens, keyboard}};
    std::vector<std::string> logs;
    // Declared last, so it is destroyed first, before the logs its handler writes to.
    Platform::Subscription allLogs;
};

} // namespace Orvane::Testing
