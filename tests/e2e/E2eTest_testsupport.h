#pragma once

#include "platform/device/TempFolder_testsupport.h"
#include "platform/net/HttpClient.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Screen.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/backend/client/Client.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/identity/UserProfile.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/home/HomeTab.h"
#include "src/discovery/home/HomeTabCategoryTab.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/ui/LoadableImage.h"
#include "tests/e2e/AppStart_testsupport.h"
#include "tests/e2e/BackEnd_testsupport.h"
#include "tests/e2e/RunLog_testsupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::E2e {

// A back end, a data folder and the log of the whole test. Whatever a test registers as
// secret (tokens, the device id, e-mail addresses) must not appear in any log entry.
class E2eTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        run.reset();
        const std::vector<std::string> entries = log.Entries();
        for (const std::string& secret : secrets)
            for (const std::string& entry : entries)
                EXPECT_EQ(entry.find(secret), std::string::npos) << "in clear in the log: " << entry;
    }

    AppStart& Start() { return Start(AppStart::Environment(dataDir.Path(), backEnd.Root(), backEnd.CommunityRoot())); }
    AppStart& Start(Startup::AppEnvironment environment)
    {
        run.reset();
        run = std::make_unique<AppStart>(std::move(environment));
        Secret(run->Auth().GetDeviceUniqueId());
        return *run;
    }

    // A start run to the first screen, the terms accepted; ends with a ghost account in place.
    AppStart& StartSignedIn()
    {
        return StartSignedIn(AppStart::Environment(dataDir.Path(), backEnd.Root(), backEnd.CommunityRoot()));
    }
    AppStart& StartSignedIn(Startup::AppEnvironment environment)
    {
        AppStart& app = Start(std::move(environment));
        EXPECT_TRUE(app.FinishStart());
        EXPECT_NE(app.Managers(), nullptr);
        EXPECT_TRUE(app.StartTaskOf<Login::AuthService>().IsCompletedSuccessfully());
        EXPECT_TRUE(app.StartTaskOf<Login::UserProfile>().IsCompletedSuccessfully());
        if (auto token = app.Auth().Token())
            Secret(*token);
        return app;
    }

    // Opens the first episode of the catalogue's first title of the type through the app's reader
    // manager and waits until it is read.
    bool OpenFirstEpisodeOf(const std::string& type)
    {
        const nlohmann::json titles =
            backEnd.GetJson("/api/v2/toons/toons?per_page=50&include=episodes", *run->Auth().Token())["data"];
        for (const nlohmann::json& title : titles)
            if (title.at("type") == type) {
                auto& reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>();
                reader.OpenOrUpdateAsync(title.at("id").get<int>(), title.at("episodes").at(0).at("id").get<int>(),
                                         false);
                return run->WaitUntil([&] { return reader.Screen() && !reader.IsLoading(); });
            }
        return false;
    }

    // Waits until the main screen's home feed has built and shows its covers, so that a picture
    // over the main screen does not depend on how fast the feed came.
    bool WaitForHomeFeed()
    {
        return run->WaitUntil([&] {
            auto* main = run->Managers()->Resolve<ScreenManager>().FindScreen<Discovery::MainScreen>();
            auto* home = main ? dynamic_cast<Discovery::HomeTab*>(main->HomeTab()) : nullptr;
            return home && !home->Category(Discovery::HomeTab::Tab::All)->CreatedViews().empty() &&
                   EveryShownPictureLoaded();
        });
    }

    void Secret(const std::string& text)
    {
        if (!text.empty())
            secrets.push_back(text);
    }

    // A header of a logged request, by name in any letter case; empty when absent.
    static std::string Header(const nlohmann::json& request, const std::string& name)
    {
        for (const auto& [key, value] : request["headers"].items())
            if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                    return std::tolower(a) == std::tolower(b);
                }))
                return value.get<std::string>();
        return {};
    }
    static bool HasHeader(const nlohmann::json& request, const std::string& name)
    {
        return !Header(request, name).empty();
    }

    // A request-log barrier: a marker request sent now through the app's own transport, waited
    // for until the back end has answered it, so whatever the app had sent before has arrived.
    // Stands in for "wait a while and see that nothing happened". The manual clock stands still
    // meanwhile, so no timer of the app becomes due however long the answer takes.
    void Barrier()
    {
        Platform::HttpRequest marker;
        marker.method = "GET";
        marker.url = backEnd.Root() + BarrierPath;
        const std::size_t before = backEnd.RequestsTo("GET", BarrierPath).size();
        Platform::Task<Platform::HttpResponse> answered = run->Get<Platform::HttpClient>().Send(std::move(marker));
        ASSERT_TRUE(run->loop.RunUntilClockHeld([&] { return answered.IsCompleted(); }, 30000));
        // The app pings by itself too.
        ASSERT_GE(backEnd.RequestsTo("GET", BarrierPath).size(), before + 1);
    }
    static constexpr const char* BarrierPath = "/api/v1/system/ping";

    // Every request the app has sent is answered and handed out, the manual clock held: the app
    // times its pings on that clock, so one still out over a jump of it reads as a slow line.
    void AnswersIn()
    {
        Platform::HttpClient& http = run->Get<Platform::HttpClient>();
        ASSERT_TRUE(run->loop.RunUntilClockHeld([&] { return http.ActiveRequestCount() == 0; }, 30000));
    }

    // Every shown picture with an address has arrived.
    bool EveryShownPictureLoaded() const
    {
        for (const auto& root : run->scene.Roots())
            for (auto* image : root->GetComponentsInChildren<UI::LoadableImage>())
                if (image->GetNode().ActiveInHierarchy() && !image->Url().empty() && !image->IsLoaded())
                    return false;
        return true;
    }

    // The presenter's next frame against the reference picture of the label beside the tests.
    static void ExpectFrameMatches(Platform::FramePresenter& presenter, const std::string& label)
    {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
        Platform::Testing::ExpectFrameMatchesReference(
            frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/" + label + "_reference.png", label);
    }

    // The "event" lines of a JSON-lines file an SDK stand-in writes.
    static std::vector<nlohmann::json> EventLines(const std::filesystem::path& file)
    {
        std::vector<nlohmann::json> events;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json entry = nlohmann::json::parse(line);
            if (entry["kind"] == "event")
                events.push_back(std::move(entry));
        }
        return events;
    }
    // The names of the events the app's analytics delivered so far, in their order.
    std::vector<std::string> AnalyticsEvents() const
    {
        const std::vector<nlohmann::json> events = EventLines(run->FlushedAnalyticsFile());
        std::vector<std::string> names;
        names.reserve(events.size());
        for (const nlohmann::json& event : events)
            names.push_back(event["name"]);
        return names;
    }

    nlohmann::json ServerAccount() const
    {
        return backEnd.GetJson("/api/v2/account/info", *run->Auth().Token())["data"];
    }

    BackEnd backEnd;
    Platform::Testing::TempFolder dataDir;
    RunLog log;
    std::vector<std::string> secrets;
    std::unique_ptr<AppStart> run;
};

// An end-to-end test on a small phone whose frames are drawn, for tests that compare pictures.
class PictureE2eTest : public E2eTest {
protected:
    void TearDown() override
    {
        presenter.reset();
        renderer.reset();
        E2eTest::TearDown();
        Platform::Screen::Reset();
    }
    // Starts signed in on a 360 x 640 screen; a small phone keeps the pictures small.
    void StartSmallPhone()
    {
        Platform::Screen::SetSize(360, 640);
        StartSignedIn();
        AttachPresenter();
    }
    // Draws the started app's frames from now on, at the screen's size.
    void AttachPresenter()
    {
        renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
        Platform::FramePresenter::Options options;
        options.followScreen = true;
        presenter = std::make_unique<Platform::FramePresenter>(run->loop, *renderer, options);
    }
    // The next frame, with the clock-driven animations at rest, against the label's reference.
    void Picture(const std::string& label)
    {
        run->Settle();
        ExpectFrameMatches(*presenter, label);
    }

    std::unique_ptr<Platform::SdlRenderer> renderer;
    std::unique_ptr<Platform::FramePresenter> presenter;
};

} // namespace Orvane::E2e
