/*
 * Sets up a screen stack with real texts and a software renderer, and compares a captured frame
 * with a stored picture. The constructor prepares the global language and screen size and opens
 * the shop; a test then opens its popup on t and calls ExpectPicture. The destructor undoes both
 * globals.
 */
#pragma once

#include "platform/device/DeviceFolders.h"
#include "platform/device/PreferenceStore.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Image.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/core/storage/AppFilesUtility.h"
#include "src/core/storage/AppPreferences.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/UniversalPopup.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Testing {

// A phone-sized frame of the regular stack over a plain shop screen, in English from the app's
// built-in texts, drawn by the software renderer as the app draws headless.
class PopupPicture {
public:
    static constexpr int W = 360;
    static constexpr int H = 640;

    PopupPicture()
    {
        // Installed globally before any screen is built, so the templates can find their texts. It
        // points at a member, so the destructor has to clear it before texts goes away.
        Localization::LocalizationExtension::SetLocalizationManager(&texts);
        Platform::Screen::SetSize(W, H);
        t.UseAppCanvas();
        t.templates.Register("Screens/ShopScreen", [this](Platform::Node& root) {
            root.SetName("shop");
            Platform::RectTransform& rect = root.Transform();
            // Stretched to all four edges with no extra size, so the shop's plain colour fills the
            // whole layer behind the popup.
            rect.SetAnchorMin({0, 0});
            rect.SetAnchorMax({1, 1});
            rect.SetSizeDelta({0, 0});
            root.AddComponent<ShopScreen>().journal = &t.journal;
            root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.93f, 0.9f, 0.86f));
        });
        // Only the template is registered here; opening the popup is left to the test.
        UniversalPopup::RegisterTemplate(t.templates);
        t.Open<ShopScreen>("shop");
    }
    ~PopupPicture()
    {
        Platform::Screen::Reset();
        Localization::LocalizationExtension::SetLocalizationManager(nullptr);
    }
    // A copy would leave the global text manager and the template's captured this pointing at the
    // first object.
    PopupPicture(const PopupPicture&) = delete;
    PopupPicture& operator=(const PopupPicture&) = delete;

    // The frame once the popup has faded in, compared with "<name>_reference.png" in the source
    // folder `folder`.
    void ExpectPicture(const std::string& folder, const std::string& name)
    {
        // The fade-in, then the buttons' change from their disabled look while it ran.
        t.loop.Advance(400);
        t.loop.Advance(400);
        t.loop.RunFrames(2);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
        // The comparison reads the frame as W by H, so a wrong size has to stop here. ASSERT
        // leaves only this function; the calling test goes on.
        ASSERT_EQ(w, W);
        ASSERT_EQ(h, H);
        const std::string path = std::string(QUILLORA_SOURCE_DIR) + "/" + folder + "/" + name + "_reference.png";
        Platform::Testing::ExpectFrameMatchesReference(frame, W, H, path, name);
    }

    // The order of the members matters, as they are built from top to bottom and destroyed in
    // reverse: folders and store need the folder's path, texts needs preferences and appFiles, and
    // presenter needs the loop in t and the renderer.
    ScreenStackFixture t;
    Platform::Testing::TempFolder folder;
    Platform::DeviceFolders folders{folder.Path()};
    Platform::PreferenceStore store{folder.Path() / "prefs.json"};
    StorageSystem::AppPreferences preferences{store};
    StorageSystem::AppFilesUtility appFiles{folders};
    Localization::LocalizationManager texts{preferences, appFiles, Platform::SystemLanguage::English};
    std::unique_ptr<Platform::SdlRenderer> renderer = Platform::SdlRenderer::Software(W, H);
    // The lambda is called on the spot, which lets a member initializer change one option and
    // leave the others at their defaults.
    Platform::FramePresenter presenter{t.loop, *renderer, [] {
                                           Platform::FramePresenter::Options options;
                                           options.followScreen = true;
                                           return options;
                                       }()};
};

} // namespace Orvane::Testing
