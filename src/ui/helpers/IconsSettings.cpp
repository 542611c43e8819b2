/*
 * Finds icon pairs through a name map built on the first lookup and kept for later ones.
 */
#include "src/ui/helpers/IconsSettings.h"

#include "src/core/logging/Vessik.h"

namespace Orvane::UI {

bool IconsSettings::TryGetIcons(const std::string& name, std::shared_ptr<Platform::Sprite>& defaultIcon,
                                std::shared_ptr<Platform::Sprite>& activeIcon)
{
    if (!_iconsDictionary) {
        _iconsDictionary.emplace();
        for (const IconData& icon : _icons) {
            // The map stores pointers into _icons, so that vector must not change once the map is
            // built.
            if (!_iconsDictionary->emplace(icon.name, &icon).second) {
                Logging::Vessik::LogError("Unable to build the icons map: the name " + icon.name + " is used twice",
                                          "IconsSettings");
                // The emptied map still counts as built: later lookups fail without rebuilding or
                // logging again.
                _iconsDictionary->clear();
                break;
            }
        }
    }
    const auto found = _iconsDictionary->find(name);
    if (found == _iconsDictionary->end()) {
        defaultIcon.reset();
        activeIcon.reset();
        return false;
    }
    defaultIcon = found->second->iconDefault;
    activeIcon = found->second->iconActive;
    return true;
}

} // namespace Orvane::UI
