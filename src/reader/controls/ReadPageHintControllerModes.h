#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "src/backend/records/ToonTypeSingle.h"
#include "src/core/config/records/HintsConfig.h"
#include "src/screens/hints/IHintControllerMode.h"

namespace Orvane {
class IHintController;
namespace StorageSystem {
class AppPreferences;
}
} // namespace Orvane

namespace Orvane::Reader {

// A reader mode that counts the screen's showings under its preference key and offers its
// scroll, show-bars and change-episode hints on each showing and its open-menu hint whenever the
// bars finish appearing.
class ReadPageHintControllerCountingMode : public IHintControllerMode {
public:
    struct Hints {
        HintType scroll;
        HintType showUi;
        HintType changeEpisode;
        HintType openMenu;
    };

    void TryEnqueueOpenMenuHint() override;
    void EnqueueHintsOnScreenOpen() override;
    bool ProcessScreenOpen() override;

protected:
    ReadPageHintControllerCountingMode(IHintController& hintController, StorageSystem::AppPreferences& preferences,
                                       std::string_view counterKey, Hints hints)
        : _hintController(hintController), _preferences(preferences), _counterKey(counterKey), _hints(hints)
    {
    }

private:
    int ScreenViewCount() const;

    IHintController& _hintController;
    StorageSystem::AppPreferences& _preferences;
    std::string_view _counterKey;
    Hints _hints;
};

class ReadPageHintControllerComicMode final : public ReadPageHintControllerCountingMode {
public:
    static constexpr std::string_view ReadPageScreenViewCount = "ReadPageScreenViewCount";
    ReadPageHintControllerComicMode(IHintController& hintController, StorageSystem::AppPreferences& preferences)
        : ReadPageHintControllerCountingMode(hintController, preferences, ReadPageScreenViewCount,
                                             {HintType::ReadPageScrollHint, HintType::ReadPageShowUiHint,
                                              HintType::ReadPageChangeEpisodeHint, HintType::ReadPageOpenMenuHint})
    {
    }
};

class ReadPageHintControllerNovelMode final : public ReadPageHintControllerCountingMode {
public:
    static constexpr std::string_view NovelReadPageScreenViewCount = "NovelReadPageScreenViewCount";
    ReadPageHintControllerNovelMode(IHintController& hintController, StorageSystem::AppPreferences& preferences)
        : ReadPageHintControllerCountingMode(hintController, preferences, NovelReadPageScreenViewCount,
                                             {HintType::NovelReadPageScrollHint, HintType::NovelReadPageShowUiHint,
                                              HintType::NovelReadPageChangeEpisodeHint,
                                              HintType::NovelReadPageOpenMenuHint})
    {
    }
};

// Titles without reader hints: shows, audio and unknown types.
class ReadPageHintControllerDummyMode final : public IHintControllerMode {
public:
    void TryEnqueueOpenMenuHint() override { }
    void EnqueueHintsOnScreenOpen() override { }
    bool ProcessScreenOpen() override { return false; }
};

class ReadPageHintControllerModeFactory {
public:
    // A new mode for the title's type; null when the current mode is already of the wanted kind
    // (comic or novel), which then stays.
    static std::unique_ptr<IHintControllerMode> CreateOrReuse(std::optional<Protocol::ToonTypeSingle> contentType,
                                                              IHintController& hintController,
                                                              const IHintControllerMode* currentMode,
                                                              StorageSystem::AppPreferences& preferences);
};

} // namespace Orvane::Reader
