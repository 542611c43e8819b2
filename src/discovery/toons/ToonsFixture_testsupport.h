/*
 * Gives catalogue tests a screen stack on the app canvas, a client answered by hand and JSON
 * bodies to answer it with. A test finds the tab's request through CallsTo, LastUrl or Header,
 * answers it with a ToonsPage body, then pumps frames with Settle or RunUntil. HasError looks for
 * an exact line among the errors the stack has gathered.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/discovery/MainScreenTemplates.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/series/SeriesFixture_testsupport.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/cards/ToonCardTemplates.h"
#include "src/ui/ContentLoaderPool.h"

namespace Orvane::Discovery::Testing {

// A page of `count` shows out of `total`, as the back end writes it.
inline std::string ToonsPage(int count, int total)
{
    // Ids start at 100 and titles at 0. ToonsPage(2, 5) gives shows 100 and 101 with from 1, to 2
    // and total 5, while an empty page writes null for from and to.
    std::string data;
    for (int i = 0; i < count; ++i)
        data += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(100 + i) +
                R"(,"type":"show","title":"Show )" + std::to_string(i) + R"(","episodes_count":4})";
    const std::string from = count ? "1" : "null";
    const std::string to = count ? std::to_string(count) : "null";
    return R"({"data":[)" + data + R"(],"meta":{"current_page":1,"last_page":1,"from":)" + from + R"(,"to":)" + to +
           R"(,"per_page":20,"total":)" + std::to_string(total) + "}}";
}

// The regular stack on the app canvas with the catalogue's templates, over a content client
// answered by hand.
class ToonsFixture : public ::testing::Test {
protected:
    ToonsFixture()
    {
        stack.UseAppCanvas();
        // The tab's scroller instantiates its cells from the shared registry, not from the stack's
        // own, so both need the templates.
        for (Platform::TemplateRegistry* templates : {&stack.templates, &Platform::TemplateRegistry::Shared()}) {
            MainScreenTemplates::Register(*templates);
            Series::ToonCardTemplates::Register(*templates);
            Series::CardTemplates::Register(*templates);
        }
    }

    void Settle(int frames = 2) { stack.loop.RunFrames(frames); }
    // Frames run, without moving the clock, until the worker's parse has come back.
    template <class Pred>
    bool RunUntil(Pred pred)
    {
        const double step = stack.loop.ManualFrameStep();
        stack.loop.SetManualFrameStep(0);
        // The limit ends the wait if the parse never comes back, and the last pred() call then
        // reports the failure to the test.
        for (int frame = 0; frame < 100000 && !pred(); ++frame) {
            stack.loop.RunFrames(1);
            std::this_thread::yield();
        }
        stack.loop.SetManualFrameStep(step);
        return pred();
    }
    std::vector<std::size_t> CallsTo(const std::string& path) const
    {
        std::vector<std::size_t> found;
        // A match at position 0 is a prefix test, so query parameters after the path don't matter.
        for (std::size_t i = 0; i < client.calls.size(); ++i)
            if (client.calls[i].url.rfind(path, 0) == 0)
                found.push_back(i);
        return found;
    }
    std::string LastUrl(const std::string& path) const
    {
        const auto found = CallsTo(path);
        return found.empty() ? std::string() : client.calls[found.back()].url;
    }
    std::string Header(std::size_t call, const std::string& name) const
    {
        for (const auto& header : client.calls.at(call).headers)
            if (header.first == name)
                return header.second;
        return "";
    }
    bool HasError(const std::string& line) const
    {
        for (const std::string& error : stack.errors)
            if (error == line)
                return true;
        return false;
    }

    // The stack is declared last because its binding lambda hands out the three members above it.
    // They are therefore built before it and destroyed after it.
    Orvane::Testing::FakeGameClient client;
    Series::Testing::KeyTexts texts;
    UI::ContentLoaderPool pool{nullptr};
    Orvane::Testing::ScreenStackFixture stack{[this](Platform::Container& c) {
        c.Bind<Protocol::IGameClient>().FromInstance(client);
        c.Bind<Localization::ILocalizationManager>().FromInstance(texts);
        c.Bind<UI::ContentLoaderPool>().FromInstance(pool);
        c.Bind<ScreenManager>().FromInstance(stack.screens);
    }};
};

} // namespace Orvane::Discovery::Testing
