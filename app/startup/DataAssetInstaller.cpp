/*
 * Binds two of its three types through factories that move the result of a static function into a
 * new object, and leaves the third to the container.
 */
#include "app/startup/DataAssetInstaller.h"

#include "src/community/UgmcSharingConfig.h"
#include "src/reader/ReadPageTheme.h"
#include "src/reader/TextSettings.h"

#include <memory>

namespace Orvane::Startup {

void DataAssetInstaller::InstallBindings(Platform::Container& container)
{
    container.Bind<Reader::TextSettings>();
    container.Bind<Reader::ReadPageThemeRepository>().FromFactory([](Platform::Container&) {
        // Builtin() is called when the factory runs, not while the bindings are installed.
        return std::make_unique<Reader::ReadPageThemeRepository>(Reader::ReadPageThemeRepository::Builtin());
    });
    container.Bind<Ugmc::UgmcSharingConfig>().FromFactory(
        [](Platform::Container&) { return std::make_unique<Ugmc::UgmcSharingConfig>(Ugmc::UgmcSharingConfig::Load()); });
}

} // namespace Orvane::Startup
