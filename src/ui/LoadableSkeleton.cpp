/*
 * Keeps the placeholder node active exactly while the image's address is empty: Setup applies the
 * current address once, and the subscription applies each later one.
 */
#include "src/ui/LoadableSkeleton.h"

#include "src/ui/LoadableImage.h"

namespace Orvane::UI {

void LoadableSkeleton::Setup(LoadableImage& loadableImage, Platform::Node& placeholdersRoot)
{
    _loadableImage = &loadableImage;
    _placeholdersRoot = &placeholdersRoot;
    _urlChanged = loadableImage.OnUrlChanged().Subscribe([this](const std::string& url) { Apply(url); });
    Apply(loadableImage.Url());
}

bool LoadableSkeleton::IsActive() const
{
    return _placeholdersRoot && _placeholdersRoot->ActiveSelf();
}

void LoadableSkeleton::Apply(const std::string& url)
{
    if (!_placeholdersRoot)
        return;
    const bool active = url.empty();
    // Replacing one address with another keeps the node inactive and raises no event.
    if (_placeholdersRoot->ActiveSelf() == active)
        return;
    _placeholdersRoot->SetActive(active);
    _onActiveChanged.Invoke();
}

} // namespace Orvane::UI
