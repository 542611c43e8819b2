/*
 * Starts the signed-in app and then asks the back end itself for the episodes of the title whose
 * id the derived test passed in, leaving token and list for that test.
 */
#pragma once

#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/media/MpvCore.h"
#include "platform/scene/Screen.h"
#include "src/screens/ScreenManager.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Orvane::E2e {

// A title's episodes through main's tables on a small phone, libmpv on its null output.
class MediaE2eTest : public E2eTest {
protected:
    explicit MediaE2eTest(int toonId) : toonId(toonId) { }

    void SetUp() override
    {
        // Static settings, made before the start so the app comes up with them.
        Platform::MpvCore::SetAudioOutput("null");
        Platform::Screen::SetSize(360, 640);
        StartSignedIn();
        token = *run->Auth().Token();
        episodes = backEnd.GetJson("/api/v2/toons/" + std::to_string(toonId) + "/episodes", token)["data"];
    }
    void TearDown() override
    {
        // The app goes down before its screen size is reset.
        E2eTest::TearDown();
        Platform::Screen::Reset();
    }

    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }

    const int toonId;
    std::string token;
    nlohmann::json episodes;
};

} // namespace Orvane::E2e
