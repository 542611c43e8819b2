/*
 * Counts reader showings in the preferences and passes that count along with each hint offered to
 * the hint controller. Comic and novel modes share this logic and differ only in their counter key
 * and hint types, so their counts never mix. The factory picks the mode from the title's type.
 */
#include "src/reader/controls/ReadPageHintControllerModes.h"

#include <string>

#include "src/core/storage/AppPreferences.h"
#include "src/screens/hints/IHintController.h"

namespace Orvane::Reader {

int ReadPageHintControllerCountingMode::ScreenViewCount() const
{
    // A key that was never written reads as 0, so the first showing is stored as 1.
    return _preferences.GetInt(std::string(_counterKey), 0);
}

bool ReadPageHintControllerCountingMode::ProcessScreenOpen()
{
    _preferences.SetInt(std::string(_counterKey), ScreenViewCount() + 1);
    return true;
}

void ReadPageHintControllerCountingMode::EnqueueHintsOnScreenOpen()
{
    // Read once so that the three hints are offered with the same count. It includes the current
    // showing only if ProcessScreenOpen has run before.
    const int count = ScreenViewCount();
    _hintController.TryEnqueueHint(_hints.scroll, count);
    _hintController.TryEnqueueHint(_hints.showUi, count);
    _hintController.TryEnqueueHint(_hints.changeEpisode, count);
}

void ReadPageHintControllerCountingMode::TryEnqueueOpenMenuHint()
{
    // Uses the stored count without raising it, so opening the bars repeatedly does not count as
    // further showings.
    _hintController.TryEnqueueHint(_hints.openMenu, ScreenViewCount());
}

std::unique_ptr<IHintControllerMode> ReadPageHintControllerModeFactory::CreateOrReuse(
    std::optional<Protocol::ToonTypeSingle> contentType, IHintController& hintController,
    const IHintControllerMode* currentMode, StorageSystem::AppPreferences& preferences)
{
    using Protocol::ToonTypeSingle;
    if (contentType == ToonTypeSingle::Comic) {
        // The cast of a null current mode also gives null, so the first call falls through and
        // creates a mode.
        if (dynamic_cast<const ReadPageHintControllerComicMode*>(currentMode))
            return nullptr;
        return std::make_unique<ReadPageHintControllerComicMode>(hintController, preferences);
    }
    if (contentType == ToonTypeSingle::Novel) {
        if (dynamic_cast<const ReadPageHintControllerNovelMode*>(currentMode))
            return nullptr;
        return std::make_unique<ReadPageHintControllerNovelMode>(hintController, preferences);
    }
    // Reached for an empty type as well, as an empty optional equals neither value. Unlike the
    // branches above, it returns a new object on each call.
    return std::make_unique<ReadPageHintControllerDummyMode>();
}

} // namespace Orvane::Reader
