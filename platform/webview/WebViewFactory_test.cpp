/*
 * Checks the fallback without a display: the fake is chosen, its loads complete on the next frame,
 * and a second factory doesn't repeat the log line.
 */
#include "platform/webview/WebViewFactory.h"

#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace Platform {
namespace {

TEST(WebViewFactoryTest, WithoutADisplayTheStandInAnswersAndIsLoggedOnce)
{
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    Loop loop;
    std::mutex mutex;
    std::vector<std::string> lines;
    // The callback and the final count take the same mutex, so no line can be added during the
    // count.
    Subscription log = EngineLog::AddCallback([&](const std::string& message, const StackTrace&, LogType) {
        std::lock_guard lock(mutex);
        lines.push_back(message);
    });

    // The second round shows that the logged flag outlives a factory.
    for (int run = 0; run < 2; ++run) {
        std::unique_ptr<IWebViewFactory> factory = CreateWebViewFactory();
        ASSERT_TRUE(factory->IsFake());
        std::unique_ptr<IWebView> view = factory->Create();
        std::vector<std::string> loaded;
        WebViewCallbacks callbacks;
        callbacks.onLoaded = [&loaded](const std::string& url) { loaded.push_back(url); };
        view->Init(std::move(callbacks), {});
        EXPECT_TRUE(view->IsInitialized());
        // Nothing has to listen on this port; the fake opens no connection.
        view->LoadUrl("http://127.0.0.1:9/page");
        loop.RunFrames(1);
        EXPECT_EQ(loaded, std::vector<std::string>{"http://127.0.0.1:9/page"});
    }
    std::lock_guard lock(mutex);
    // Holds as long as nothing earlier in this process fell back to the fake, since the flag is
    // never reset.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("No display") != std::string::npos; }),
              1);
}

} // namespace
} // namespace Platform
