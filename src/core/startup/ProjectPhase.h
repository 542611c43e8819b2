#pragma once

#include <limits>

#include "platform/di/Container.h"
#include "src/core/localization/IEmojiTransform.h"
#include "src/core/localization/IRemoteLocalizationSource.h"
#include "src/core/localization/LocalizationManager.h"

namespace Orvane::Startup {

// The project phase. Services that need each other are built without the other and linked
// here, once, after the phase has created them and before any of them initialises:
//   LocalizationManager -> IRemoteLocalizationSource -> content client -> ILocalizationManager
// The phase also registers its localization manager for LocalizationExtension while it lives.
class ProjectPhase {
public:
    // Initialises before every other service of the container.
    static constexpr int LinkExecutionOrder = std::numeric_limits<int>::min();

    // Binds the step that links what the container holds of the services above.
    static void BindServiceLinks(Platform::Container& container);

    // The same links for services built by hand in binding order (tests, tools); undone by
    // UnlinkServices.
    static void LinkServices(Localization::LocalizationManager& localization,
                             Localization::IRemoteLocalizationSource* remoteSource,
                             const Localization::IEmojiTransform* emojiTransform);
    static void UnlinkServices(Localization::LocalizationManager& localization);
};

} // namespace Orvane::Startup
