#pragma once

#include "src/series/cards/ToonCard.h"

namespace Orvane::UI {
class ProgressBar;
}

namespace Orvane::Series {

// A library cell: the title's card with how many of its episodes the reader has finished.
class ToonCardLibrary : public ToonCard<Protocol::LibraryToonResource> {
public:
    // Template settings.
    void SetLibraryParts(UI::ProgressBar* toonProgress, Platform::Text* episodesText)
    {
        _toonProgress = toonProgress;
        _episodesText = episodesText;
    }

protected:
    void SetData(std::shared_ptr<Protocol::LibraryToonResource> data) override;

private:
    UI::ProgressBar* _toonProgress = nullptr;
    Platform::Text* _episodesText = nullptr;
};

} // namespace Orvane::Series
