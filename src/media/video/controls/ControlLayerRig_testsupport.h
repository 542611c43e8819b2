#pragma once

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/di/Container.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/media/video/VideoModelRig_testsupport.h"
#include "src/media/video/controls/SubtitlesView.h"
#include "src/media/video/controls/VideoControlsTemplate.h"
#include "src/media/video/controls/VideoPlayerControl.h"
#include "src/reader/screen/ReadPageSettingsPanelTemplate.h"
#include "src/screens/UILayers.h"
#include "src/ui/helpers/PointerClickHelper.h"
#include "tests/doubles/VideoScreenDouble.h"

namespace Orvane::Media::Testing {

// The app's own texts.
inline std::string AppTexts()
{
    std::ifstream in(std::string(QUILLORA_SOURCE_DIR) + "/resources/Localization/localization.json");
    return {std::istreambuf_iterator<char>(in), {}};
}

// The first frame of the build's video fixture, as the player would show it; null when missing.
inline std::shared_ptr<Platform::Texture2D> VideoFixtureFrame()
{
    std::ifstream in(std::string(QUILLORA_VIDEO_FIXTURE_DIR) + "/preview/frame0.png", std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    auto texture = std::make_shared<Platform::Texture2D>(1, 1);
    if (!texture->LoadImage(file))
        return nullptr;
    return texture;
}

// The control layer as the screen's template builds it, on the app's canvas, injected from the
// app's services, over the middle episode of show 21 playing 100 s at 30 s, with two quality
// variants and English subtitles. The option rows come from the reader's stored row; other
// stored templates a test registers before `Build`.
class ControlLayerRig {
public:
    static std::string Texts()
    {
        return R"({"timestamp": 1, "localizationDictionary": {"en": {"toggle_off": "Off", "language_en": "English",)"
               R"( "watch_menu_quality_auto": "Auto", "episode_number": "Episode ${num}", "episodes": "Episodes"}}})";
    }

    explicit ControlLayerRig(const std::string& texts = Texts()) : rig(Platform::SystemLanguage::English, texts)
    {
        Reader::ReadPageSettingsPanelTemplate::Register(Platform::TemplateRegistry::Shared());
        UILayers::AddCanvas(canvas);
        root.Transform().FillParent();
        root.SetActive(false);
    }
    ~ControlLayerRig()
    {
        canvas.Destroy();
        rig.loop().RunFrames(1);
        for (const std::string_view path :
             {Reader::ReadPageSettingsPanelTemplate::PanelPath, Reader::ReadPageSettingsPanelTemplate::OptionPath,
              Reader::ReadPageSettingsPanelTemplate::ThemeSwatchPath})
            Platform::TemplateRegistry::Shared().Unregister(path);
    }
    ControlLayerRig(const ControlLayerRig&) = delete;
    ControlLayerRig& operator=(const ControlLayerRig&) = delete;

    // Builds the layer over what the test placed under `root` and starts it.
    bool Build()
    {
        if (!rig.Build(102, VideoModelRig::Video(nlohmann::json{{"en", "English"}}, nlohmann::json{{"en", "English"}})))
            return false;
        rig.player.variants = {{540, false}, {270, false}};
        rig.player.textTracks = {{"en"}};
        rig.Watch(1, 100.0, 30.0);
        rig.screens.screens.push_back(&screen);
        layer = BuildVideoControlLayer(root, &screen);
        services.Bind<VideoScreenManager>().FromInstance(*rig.manager);
        services.Bind<IScreenManager>().FromInstance(rig.screens);
        services.Bind<Localization::ILocalizationManager>().FromInstance(*rig.localization);
        services.Bind<Commerce::IToonsAccessManager>().FromInstance(rig.access);
        services.Bind<Reader::ToonReadingProgressService>().FromInstance(rig.readingProgress);
        if (moreServices)
            moreServices(services);
        services.Build();
        Platform::InjectSubtree(root, services);
        layer.control->SetMediaPlayer(&rig.player);
        layer.subtitles->SetInitialPlayer(&rig.player);
        root.SetActive(true);
        rig.loop().RunFrames(2);
        return true;
    }

    Platform::Node& Part(const std::string& path) const
    {
        Platform::Node* node = root.Find("ControlLayer/Overlay/" + path);
        if (!node)
            throw std::runtime_error("no " + path);
        return *node;
    }
    std::string TextOf(const std::string& path) const { return Part(path).GetComponent<Platform::Text>()->GetText(); }
    void OpenOverlay()
    {
        root.Find("ControlLayer/OpenOverlayZone")->GetComponent<Platform::Button>()->onClick.Invoke();
        rig.loop().Advance(400);
    }
    void TapCloseZone()
    {
        Part("CloseZone").GetComponent<UI::PointerClickHelper>()->OnPointerClick().Invoke();
        rig.loop().Advance(400);
    }

    VideoModelRig rig;
    Platform::Scene scene{rig.loop()};
    Platform::Node& canvas = scene.CreateNode("Canvas");
    Platform::Node& root = canvas.CreateChild("Screen");
    VideoScreenDouble screen;
    Platform::Container services;
    // What the hosted templates of a test need beyond the layer's own services.
    std::function<void(Platform::Container&)> moreServices;
    VideoControlLayer layer;
};

} // namespace Orvane::Media::Testing
