/*
 * Keeps the enabled backgrounds in one shared list in the order they were enabled, with the top
 * one last.
 */
#include "src/ui/BlurredBackgroundSource.h"

#include <algorithm>

#include "platform/ui/Image.h"

namespace Orvane::UI {

std::vector<BlurredBackgroundSource*>& BlurredBackgroundSource::SourcesList()
{
    static std::vector<BlurredBackgroundSource*> sources;
    return sources;
}

Platform::RectTransform* BlurredBackgroundSource::TopTransform()
{
    return HasSource() ? &SourcesList().back()->Transform() : nullptr;
}

std::shared_ptr<Platform::Sprite> BlurredBackgroundSource::TopSprite()
{
    // A top source without an image gives null; sources under it are not tried.
    if (!HasSource() || !SourcesList().back()->_image)
        return nullptr;
    return SourcesList().back()->_image->GetSprite();
}

void BlurredBackgroundSource::OnEnable()
{
    SourcesList().push_back(this);
}

void BlurredBackgroundSource::OnDisable()
{
    std::vector<BlurredBackgroundSource*>& sources = SourcesList();
    // Removes it from any position and keeps the order: with A, B, C, disabling B leaves A, C, and
    // enabling it again gives A, C, B.
    sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
}

} // namespace Orvane::UI
